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
    CheckFailed = 1,  // --check: a pair fails or a value is warned of; --preview: PHP failed
    BadInput = 2,  // nothing was generated or written
    SavedWithConflicts = 3,  // saved whole, but a requested change gave way to a hand-edited line
};

// What one call of kelvora-skin asks for, once its command line is parsed.
struct SkinToolOptions {
    std::optional<std::filesystem::path> fromFolder;  // a saved skin to start from and keep the hand edits of
    std::optional<std::string> preset;  // a built-in design to start from instead
    std::optional<std::filesystem::path> settingsFile;
    std::vector<std::string> setArguments;  // NAME=VALUE, applied in this order
    std::optional<std::filesystem::path> outputFolder;
    bool printSettings = false;
    bool listPresets = false;
    bool check = false;  // rate the design instead of saving it
    bool json = false;  // the check as JSON
    std::optional<std::filesystem::path> previewFolder;  // render the layouts instead of saving
};

// Runs kelvora-skin on its arguments (without the program's name): parses them, builds the
// skin and saves it, writing the progress lines to out and every complaint to err.
int RunSkinTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

// The same for options already parsed.
int RunSkinTool(const SkinToolOptions& options, std::ostream& out, std::ostream& err);

}  // namespace kelvora
