#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace kelvora {

// The exit statuses of kelvora-skin.
enum class ToolStatus : int {
    Success = 0,
    SaveFailed = 1,  // the input was fine, the disk refused the skin
    BadInput = 2,  // nothing was generated or written
};

// What one call of kelvora-skin asks for, once its command line is parsed.
struct SkinToolOptions {
    std::optional<std::filesystem::path> fromFolder;  // a saved skin to start from and keep the hand edits of
    std::optional<std::filesystem::path> settingsFile;
    std::vector<std::string> setArguments;  // NAME=VALUE, applied in this order
    std::optional<std::filesystem::path> outputFolder;
    bool printSettings = false;
};

// Runs kelvora-skin on its arguments (without the program's name): parses them, builds the
// skin and saves it, writing the progress lines to out and every complaint to err.
int RunSkinTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

// The same for options already parsed.
int RunSkinTool(const SkinToolOptions& options, std::ostream& out, std::ostream& err);

}  // namespace kelvora
