#pragma once

#include "generation/SkinDocument.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

class PreviewFolder;

// One run of PHP, complete: what a process runner needs to start it. The environment is
// the whole of it, nothing is inherited.
struct PhpCommand {
    std::string program;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;  // NAME=value
    std::filesystem::path workingFolder;
};

// A skin may come from anyone, so PHP runs with these limits; a run still going after
// kPhpKillAfter is killed by whoever started it.
inline constexpr int kPhpTimeLimitSeconds = 2;
inline constexpr std::string_view kPhpMemoryLimit = "64M";
inline constexpr std::chrono::milliseconds kPhpKillAfter {5000};

// The command that installs PHP on the systems the program is made for.
inline constexpr std::string_view kPhpInstallCommand = "apt-get install php-cli";

// The functions a preview's PHP lacks: those that start programs, open network connections,
// send mail, write or change files, or lift the limits.
std::span<const std::string_view> PhpDisabledFunctions();

// The program "php" in the folders of a PATH value, or none.
std::optional<std::filesystem::path> FindPhp(std::string_view pathVariable);
// The same for this process's PATH.
std::optional<std::filesystem::path> FindPhp();

// The command that renders one layout (index.php, normal.php or no_menu.php) of the skin
// in folder through the stand-in portal. Its standard output is the page, its error output
// PHP's messages. Throws std::invalid_argument for a document that is no layout.
PhpCommand PreviewCommand(const std::filesystem::path& php, const PreviewFolder& folder, DocumentId layout);

}  // namespace kelvora
