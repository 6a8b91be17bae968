#pragma once

#include "generation/SkinDocument.h"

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
    bool acceptNewHostKey = false;
    bool switchByLink = false;
    bool progressBar = false;  // standard error is a terminal: one bar redrawn in place
    bool fileLines = false;  // -v without a terminal: a line for each file
    bool quiet = false;  // -q: no bar and no lines
};

// Publishes the documents with the program's pictures; the progress and every complaint go
// to err, the outcome in one line to info. Returns the tool's exit status.
int PublishFromTool(const SkinDocumentSet& documents, const PublishCommand& command, std::ostream& info,
                    std::ostream& err);

// Switches the live skin back to the previous version, saying so in one line to info.
// Returns the tool's exit status.
int RollBackFromTool(const PublishCommand& command, std::ostream& info, std::ostream& err);

// Writes the skin as FILE.zip holding the folder FILE/, saying so in one line to info.
// Returns the tool's exit status.
int WriteZipFromTool(const SkinDocumentSet& documents, const std::filesystem::path& zipFile, std::ostream& info,
                     std::ostream& err);

}  // namespace kelvora
