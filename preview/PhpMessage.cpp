/*
 * Splits PHP's error output into lines and groups them into messages: a line opening with a known
 * kind starts one, and the lines after it are held until the next start or the end of the output.
 * Only then are place and text read from the group, because a later line can still replace the
 * place. The path, taken relative to the preview folder, decides which skin document the message
 * belongs to.
 */
#include "preview/PhpMessage.h"

#include "generation/DocumentKind.h"
#include "saving/Iso88592.h"

#include <array>
#include <regex>

namespace kelvora {
namespace {

namespace fs = std::filesystem;

// "Warning: text", "Parse error: text", "PHP Fatal error:  text": the kinds display_errors
// prints, without HTML.
const std::regex& MessageStart()
{
    // The spaces after the colon are dropped: "PHP Fatal error:  x" gives the kind "Fatal error"
    // and the text "x".
    static const std::regex start(R"(^(?:PHP )?(Fatal error|Recoverable fatal error|Parse error|Warning|Notice|)"
                                  R"(Strict Standards|Deprecated|Unknown error): +(.*)$)");
    return start;
}

PhpSeverity SeverityOf(const std::string& kind)
{
    if (kind.ends_with("rror"))
        return PhpSeverity::Error;
    if (kind == "Warning")
        return PhpSeverity::Warning;
    // Strict Standards and Deprecated land here along with Notice.
    return PhpSeverity::Notice;
}

void Locate(PhpMessage& message, const std::string& path, const fs::path& root)
{
    message.file = path;
    const std::string prefix = root.string() + "/";
    if (!path.starts_with(prefix))
        return;
    message.file = path.substr(prefix.size());
    if (!message.file.starts_with("skin/"))
        return;
    // Five is the length of "skin/", so "skin/functions.inc.php" is looked up as
    // "functions.inc.php".
    message.document = FindDocument(std::string_view(message.file).substr(5));
}

// One message from its first line and the lines that follow it (an uncaught exception's
// stack trace and its "thrown in" line).
PhpMessage ReadMessage(const std::string& kind, std::string text, const std::vector<std::string>& more,
                       const fs::path& root)
{
    PhpMessage message;
    message.kind = kind;
    message.severity = SeverityOf(kind);
    static const std::regex onLine(R"(^(.*) in (/.*) on line (\d+)$)");
    static const std::regex atLine(R"(^(.*) in (/.*):(\d+)$)");
    static const std::regex thrownIn(R"(^ *thrown in (/.*) on line (\d+)$)");
    std::smatch match;
    if (std::regex_match(text, match, onLine) || std::regex_match(text, match, atLine)) {
        Locate(message, match[2], root);
        message.line = std::stoi(match[3]);
        // match refers into text, so text may be overwritten only after path and line are taken.
        text = match[1];
    }
    for (const std::string& line : more) {
        if (std::regex_match(line, match, thrownIn)) {
            Locate(message, match[1], root);
            message.line = std::stoi(match[2]);
        }
    }
    message.text = DecodeIso88592(text);
    return message;
}

// A run that warns in a loop could print messages without end; the first ones tell the story.
constexpr std::size_t kMessageLimit = 500;
// The regular expressions recurse per character, so a line is cut before they see it.
constexpr std::size_t kLineLimit = 4000;

}  // namespace

bool IsTemplatesOwnWarning(const PhpMessage& message)
{
    if (message.severity != PhpSeverity::Warning || message.document != DocumentId::FunctionsInc)
        return false;
    // Text and line must both match, so when these lines move in functions.inc.php, the numbers
    // here have to follow.
    return (message.text == "Undefined variable $portal" && (message.line == 174 || message.line == 217))
        || (message.text == "Undefined variable $mod" && message.line == 281);
}

std::vector<PhpMessage> ParsePhpMessages(std::string_view errorOutput, const fs::path& root)
{
    std::vector<PhpMessage> messages;
    std::string kind;
    std::string first;
    std::vector<std::string> more;
    auto finish = [&] {
        if (!kind.empty())
            messages.push_back(ReadMessage(kind, first, more, root));
        kind.clear();
        more.clear();
    };
    while (!errorOutput.empty() && messages.size() < kMessageLimit) {
        const std::size_t end = errorOutput.find('\n');
        std::string line(errorOutput.substr(0, end));
        errorOutput.remove_prefix(end == std::string_view::npos ? errorOutput.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The cut can lose the place at the line's end; line then stays 0 unless a "thrown in"
        // line gives it.
        if (line.size() > kLineLimit)
            line.resize(kLineLimit);
        std::smatch match;
        if (std::regex_match(line, match, MessageStart())) {
            finish();
            kind = match[1];
            first = match[2];
        } else if (!line.empty() && !kind.empty()) {
            more.push_back(line);
        }
    }
    finish();
    // The loop ends once 500 messages are stored, but the line that stored the last one has opened
    // another, which finish() adds as the 501st.
    if (messages.size() > kMessageLimit)
        messages.resize(kMessageLimit);
    return messages;
}

}  // namespace kelvora
