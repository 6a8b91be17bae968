#pragma once

#include "session/SkinSession.h"

#include <filesystem>
#include <iosfwd>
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
};

// Reads the live skin at command.address over SFTP by the rules of a publish into the session,
// as a folder read would be, saying so on info and what it found on err: links not followed,
// pictures that differ from the program's own. Nothing, with the complaint on err and the
// tool's exit status in status, when it cannot.
std::optional<SkinReading> OpenSkinFromServer(const PublishCommand& command, SkinSession& session, std::ostream& info,
                                              std::ostream& err, int& status);

// Whether text is an address of a server rather than a folder.
bool IsServerAddress(const std::string& text);

// Lists the skins in the theme folder of command.address (sftp://USER@HOST[:PORT]/PATH/theme/)
// on out, one a line or as JSON. Returns the tool's exit status.
int ListSkinsFromTool(const PublishCommand& command, bool json, std::ostream& out, std::ostream& err);

// Publishes what the session would save, with the program's pictures; the progress and every
// complaint go to err, the outcome in one line to info. Over a live skin the session read from
// the same address, it refuses one changed since. Returns the tool's exit status.
int PublishFromTool(SkinSession& session, const PublishCommand& command, std::ostream& info, std::ostream& err);

// Tells on out what publishing it would change on the server, changing nothing: a unified
// diff of each document, the pictures added or replaced, the version kept.
int DryRunFromTool(const SkinSession& session, const PublishCommand& command, std::ostream& out, std::ostream& err);

// Switches the live skin back to the previous version, saying so in one line to info.
// Returns the tool's exit status.
int RollBackFromTool(const PublishCommand& command, std::ostream& info, std::ostream& err);

// Writes what the session would save as FILE.zip holding the folder FILE/, saying so in one
// line to info. Returns the tool's exit status.
int WriteZipFromTool(const SkinSession& session, const std::filesystem::path& zipFile, std::ostream& info,
                     std::ostream& err);

}  // namespace kelvora
