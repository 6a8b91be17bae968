#pragma once

#include "generation/SkinDocument.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

enum class PhpSeverity {
    Error,  // the page stopped there: parse errors, fatal errors, uncaught exceptions
    Warning,
    Notice,  // notices and deprecations
};

// One of PHP's own messages about a run.
struct PhpMessage {
    PhpSeverity severity = PhpSeverity::Error;
    std::string kind;  // PHP's word for it: "Parse error", "Warning", ...
    std::string text;  // UTF-8, without the file and line
    std::string file;  // relative to the preview folder ("skin/functions.inc.php"), or as PHP gave it
    std::optional<DocumentId> document;  // the skin document the message is about, if any
    int line = 0;  // 1-based; 0 when PHP named none

    bool operator==(const PhpMessage&) const = default;
};

// One of the warnings PHP 8 gives for functions.inc.php as the templates make it: main_text_close
// and mn_text_close read $portal, and art_theme reads $mod, none of which is ever set. The
// PHP of the portal's time took these for notices and kept quiet; a window may show them
// apart from the messages about what the user changed.
bool IsTemplatesOwnWarning(const PhpMessage& message);

// Reads PHP's error output (display_errors on standard error, no HTML) into messages, from the
// writes PHP made: it writes each message as its kind ("Warning: "), its text (left out when
// empty) and its place (" in FILE on line N\n"). Read as writes, a text stays one text whatever
// it holds, line breaks and what looks like a message included. root is the preview folder,
// to tell the skin's documents by their paths.
std::vector<PhpMessage> ParsePhpMessages(std::span<const std::string> writes, const std::filesystem::path& root);

}  // namespace kelvora
