#include "PublishTestSupport.h"

#include <gtest/gtest.h>

#include "generation/GenerationRun.h"
#include "saving/SaveSignals.h"
#include "saving/SkinFolderWriter.h"
#include "settings/SettingsFile.h"

#include <sys/prctl.h>

namespace kelvora::test {

namespace fs = std::filesystem;

namespace {

// Both programs ignore SIGPIPE from main() on; these tests run publishing in their own process,
// where the write to a jump host's ssh that has ended would otherwise end the test program.
[[maybe_unused]] const bool signalsAsInThePrograms = (IgnoreSignalsThatStopSaves(), true);

}  // namespace

std::vector<SkinFile> SkinWith(const std::vector<std::string>& setArguments)
{
    SkinSettings settings;
    for (const std::string& argument : setArguments)
        ApplySetArgument(argument, settings);
    SkinDocumentSet documents;
    ProgressLog log;
    RunGeneration(settings, documents, log);
    return SkinFiles(documents, AssetFolder(KELVORA_TEST_PROGRAM_FOLDER));
}

std::map<std::string, std::string> FilesUnder(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    // A folder that is not there gives an empty map, which the kill test takes as no live skin.
    if (!fs::exists(folder))
        return files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string path = fs::relative(entry.path(), folder).string();
        files[path] = entry.is_directory() ? "<folder>" : ReadBytes(entry.path());
    }
    return files;
}

std::map<std::string, std::string> FilesOf(const std::vector<SkinFile>& files)
{
    // FilesUnder reports folders too, and a list of files has none, so the two picture folders are
    // put in by hand or the maps would differ.
    std::map<std::string, std::string> byPath {{"kv_img", "<folder>"}, {"gfx", "<folder>"}};
    for (const SkinFile& file : files)
        byPath[file.path] = file.bytes;
    return byPath;
}

bool ScriptedQuestions::TrustNewHost(const PublishTarget&, const HostKey& key)
{
    ++hostQuestions;
    shownKey = key;
    return trustNewHost;
}

std::optional<Secret> ScriptedQuestions::Password(const PublishTarget&)
{
    ++passwordQuestions;
    dumpableWhenAsked = ::prctl(PR_GET_DUMPABLE);
    return password ? std::optional<Secret>(Secret(*password)) : std::nullopt;
}

std::optional<Secret> ScriptedQuestions::Passphrase(const fs::path&)
{
    ++passphraseQuestions;
    dumpableWhenAsked = ::prctl(PR_GET_DUMPABLE);
    return passphrase ? std::optional<Secret>(Secret(*passphrase)) : std::nullopt;
}

PublishedSite::PublishedSite(const fs::path& folder, const std::string& sftpOptions)
    : server(folder / "server", sftpOptions), theme(folder / "site" / "theme")
{
    fs::create_directories(theme);
    target.user = server.User();
    target.host = "127.0.0.1";
    target.port = server.Port();
    target.portGiven = true;
    target.themeFolder = theme.string();
    target.name = "my_skin";
    options.knownHosts = server.KnownHosts();
    options.keyFiles = {server.UserKey()};
    options.useAgent = false;
    // Neither the user's own ~/.ssh/config nor the system's: what ssh -F with an empty file reads.
    options.sshConfig = folder / "ssh_config";
    WriteBytes(options.sshConfig, "");
    options.timeout = std::chrono::seconds(10);
}

PublishFailure FailureOf(const std::function<void()>& run)
{
    try {
        run();
    } catch (const PublishError& error) {
        return error.Failure();
    }
    ADD_FAILURE() << "no PublishError";
    return PublishFailure::Cancelled;
}

}  // namespace kelvora::test
