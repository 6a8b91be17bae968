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
    bool progressBar = false;  // standard error is a terminal
};

// Publishes the documents with the program's pictures; the progress and every complaint go
// to err, the outcome to out. Returns the tool's exit status.
int PublishFromTool(const SkinDocumentSet& documents, const PublishCommand& command, std::ostream& out,
                    std::ostream& err);

// Switches the live skin back to the previous version. Returns the tool's exit status.
int RollBackFromTool(const PublishCommand& command, std::ostream& out, std::ostream& err);

// Writes the skin as FILE.zip holding the folder FILE/. Returns the tool's exit status.
int WriteZipFromTool(const SkinDocumentSet& documents, const std::filesystem::path& zipFile, std::ostream& out,
                     std::ostream& err);

}  // namespace kelvora
