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
    BadInput = 2,  // nothing was generated or written (an output folder holding someone else's documents too)
    SavedWithConflicts = 3,  // saved whole, but a requested change gave way to a hand-edited line
    PublishFailed = 1,  // --publish, --rollback: not done; the live skin on the server is as it was
    HostNotTrusted = 4,  // the server's key is unknown (without --accept-new-host-key) or has changed
    LoginFailed = 5,  // the server took no key and no password
    LiveChanged = 6,  // --publish to the address of --from: the live skin changed since it was read
    WriteFailed = 1,  // standard output could not take what was written to it
};

// What one call of kelvora-skin asks for, once its command line is parsed.
struct SkinToolOptions {
    std::optional<std::filesystem::path> fromFolder;  // a saved skin to start from and keep the hand edits of
    std::optional<std::string> preset;  // a built-in design to start from instead
    std::optional<std::string> designColour;  // or a design made from this brand colour
    std::optional<std::string> designCode;  // or the design of a code from --print-design-code
    std::optional<std::string> accentColour;  // its links' colour
    std::string designMode = "light";  // light or dark
    std::string contrastLevel = "aa";  // aa or aaa: of the design, the repair and the check
    bool fixContrast = false;  // repair the contrast of what the other options made
    std::optional<std::filesystem::path> settingsFile;
    std::vector<std::string> setArguments;  // NAME=VALUE, applied in this order
    std::optional<std::filesystem::path> outputFolder;
    bool force = false;  // replace documents in the output folder that are someone else's work
    bool printSettings = false;
    bool printDesignCode = false;  // print the design as one short code instead of saving
    bool listPresets = false;
    bool check = false;  // rate the design instead of saving it
    bool json = false;  // the check as JSON
    std::optional<std::filesystem::path> previewFolder;  // render the layouts instead of saving
    std::optional<std::string> publishAddress;  // sftp://USER@HOST[:PORT]/PATH/theme/NAME
    std::optional<std::string> rollbackAddress;
    std::optional<std::string> listAddress;  // sftp://USER@HOST[:PORT]/PATH/theme/
    bool dryRun = false;  // with --publish: say what it would change, change nothing
    std::optional<std::filesystem::path> zipFile;
    std::optional<std::filesystem::path> knownHosts;
    std::optional<std::filesystem::path> identity;  // the key file to log in with
    std::optional<std::filesystem::path> sshConfig;  // instead of ~/.ssh/config and the system's
    bool acceptNewHostKey = false;
    bool switchByLink = false;
    bool quiet = false;  // -q: a good run says nothing; warnings and errors still go to standard error
    bool verbose = false;  // -v: the run's progress log and a line for each file published
    bool progressBar = false;  // standard error is a terminal: one bar instead of a line per file
};

// One option of kelvora-skin, read from the table its --help is made of: for the manual page
// and the shell's completion, which so cannot miss one.
struct ToolOption {
    std::vector<std::string> names;  // "-q", "--quiet"
    std::string valueName;  // what it takes: "DIR", "FILE", "NAME=VALUE", ...; empty for a flag
    std::vector<std::string> choices;  // its only values, where it has a few
};
std::vector<ToolOption> ToolOptions();

// The forms of a command line, after the program's name, as --help lists them.
const std::vector<std::string>& UsageForms();

// Runs kelvora-skin on its arguments (without the program's name): parses them, builds the
// skin and saves it. Only data goes to out (settings, the check, the designs' list, help);
// what was done and every complaint go to err. Output that cannot be written to out is a
// failure (status 1), said on err.
int RunSkinTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

// The same for options already parsed.
int RunSkinTool(const SkinToolOptions& options, std::ostream& out, std::ostream& err);

}  // namespace kelvora
