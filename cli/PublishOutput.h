#pragma once

#include "generation/SkinDocument.h"
#include "publishing/LiveSkin.h"

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace kelvora {

// How kelvora-skin publishes or steps back, from its options.
struct PublishCommand {
    std::string address;  // sftp://USER@HOST[:PORT]/PATH/theme/NAME
    std::optional<std::filesystem::path> knownHosts;
    std::optional<std::filesystem::path> identity;
    std::optional<std::filesystem::path> sshConfig;
    bool acceptNewHostKey = false;
    bool switchByLink = false;
    bool progressBar = false;  // standard error is a terminal: one bar redrawn in place
    bool fileLines = false;  // -v without a terminal: a line for each file
    bool quiet = false;  // -q: no bar and no lines
    bool dryRun = false;  // --dry-run: tell what a publish would change, change nothing
    // What this run read from the address with --from: the publish refuses a live skin changed since.
    std::optional<LiveSkinStamp> unchangedSince;
};

// The live skin at an address, read over SFTP by the rules of a publish into a private
// temporary folder named as on the server, so that it reads back as any skin folder does.
// The folder goes with the object.
class ServerSkin {
public:
    ServerSkin(std::filesystem::path root, std::string address, std::string name, LiveSkin live);
    ServerSkin(const ServerSkin&) = delete;
    ServerSkin& operator=(const ServerSkin&) = delete;
    ~ServerSkin();

    std::filesystem::path Folder() const { return root_ / name_; }
    const std::string& Address() const { return address_; }
    const LiveSkin& Live() const { return live_; }
    // Said of the read: links not followed, pictures that differ from the program's own.
    void Report(std::ostream& err) const;

private:
    std::filesystem::path root_;
    std::string address_;
    std::string name_;
    LiveSkin live_;
};

// Reads the skin at command.address; nothing, with the complaint on err and the tool's exit
// status in status, when it cannot.
std::unique_ptr<ServerSkin> ReadSkinFromServer(const PublishCommand& command, std::ostream& err, int& status);

// Whether text is an address of a server rather than a folder.
bool IsServerAddress(const std::string& text);

// Whether two addresses name the same skin on the same server.
bool SameSkinAddress(const std::string& one, const std::string& other);

// Lists the skins in the theme folder of command.address (sftp://USER@HOST[:PORT]/PATH/theme/)
// on out, one a line or as JSON. Returns the tool's exit status.
int ListSkinsFromTool(const PublishCommand& command, bool json, std::ostream& out, std::ostream& err);

// Publishes the documents with the program's pictures; the progress and every complaint go
// to err, the outcome in one line to info. Returns the tool's exit status.
int PublishFromTool(const SkinDocumentSet& documents, const PublishCommand& command, std::ostream& info,
                    std::ostream& err);

// Tells on out what publishing the documents would change on the server, changing nothing:
// a unified diff of each document, the pictures added or replaced, the version kept.
int DryRunFromTool(const SkinDocumentSet& documents, const PublishCommand& command, std::ostream& out,
                   std::ostream& err);

// Switches the live skin back to the previous version, saying so in one line to info.
// Returns the tool's exit status.
int RollBackFromTool(const PublishCommand& command, std::ostream& info, std::ostream& err);

// Writes the skin as FILE.zip holding the folder FILE/, saying so in one line to info.
// Returns the tool's exit status.
int WriteZipFromTool(const SkinDocumentSet& documents, const std::filesystem::path& zipFile, std::ostream& info,
                     std::ostream& err);

}  // namespace kelvora
