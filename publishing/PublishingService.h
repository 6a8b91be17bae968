#pragma once

#include "publishing/SkinFiles.h"
#include "publishing/SkinPublisher.h"
#include "publishing/SkinZip.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

namespace kelvora {

// Publishing over SFTP and writing zips, as the window, the tool and the session reach them.
// What does the work needs libssh (with libcrypto and the Kerberos chain) and libzip, a quarter
// of the libraries a start would otherwise map; they come with the plugin kelvora-publishing.so,
// loaded only when a publish, a step back or a zip is first asked for. A start and a local save
// map none of them.
class PublishingService {
public:
    virtual ~PublishingService() = default;

    // Uploads the skin whole beside the live one, then switches the live name to it, keeping
    // the live one as the previous version. Throws PublishError.
    virtual PublishReport Publish(const std::vector<SkinFile>& files, const PublishTarget& target,
                                  const PublishOptions& options, PublishQuestions& questions) = 0;
    // Switches the live name back to the previous version, which the one that was live
    // becomes. Throws PublishError.
    virtual RollbackReport RollBack(const PublishTarget& target, const PublishOptions& options,
                                    PublishQuestions& questions) = 0;
    // Reads the live skin's files at paths, as regular files reached without a link of someone
    // else's. Throws PublishError.
    virtual LiveSkin ReadLive(const PublishTarget& target, const std::vector<std::string>& paths,
                              const PublishOptions& options, PublishQuestions& questions) = 0;
    // The skins in target's theme folder. Throws PublishError.
    virtual std::vector<ListedSkin> List(const PublishTarget& target, const std::vector<std::string>& documentPaths,
                                         const PublishOptions& options, PublishQuestions& questions) = 0;
    // Writes the skin as zipFile, holding the folder ZipFolderName(zipFile)/, whole under a
    // temporary name first: an old zip of that name stays as it was until the new one is
    // complete. Throws ZipError.
    virtual void WriteZip(const std::vector<SkinFile>& files, const std::filesystem::path& zipFile) = 0;
};

// The plugin could not be loaded, so nothing can be published or zipped; what() names the
// files looked for, or the one found and why it did not load. Thrown by every operation.
class PublishingUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The plugin's file name, the same in the build tree and installed.
inline constexpr char kPublishingPluginFile[] = "kelvora-publishing.so";

// Where a program in programFolder looks for the plugin, in this order: beside itself (the
// build tree), then in the program's own library folder beside bin/ (installed, under any
// prefix), where the web view plugin lies too.
std::vector<std::filesystem::path> PublishingPluginPaths(const std::filesystem::path& programFolder);

// Loads the first of paths that exists, at once. Throws PublishingUnavailable.
std::unique_ptr<PublishingService> LoadPublishing(const std::vector<std::filesystem::path>& paths);

// The program's own: its operations load the plugin from PublishingPluginPaths(ProgramFolder())
// on their first call, once for the whole run, and never unload it. May be called from any thread.
PublishingService& ProgramPublishing();

}  // namespace kelvora
