#include "preview/PhpMessage.h"

#include "generation/DocumentKind.h"
#include "saving/Iso88592.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace kelvora {
namespace {

namespace fs = std::filesystem;

// The kinds display_errors prints.
constexpr std::array<std::string_view, 8> kKinds = {
    "Fatal error", "Recoverable fatal error", "Parse error", "Warning", "Notice", "Strict Standards", "Deprecated",
    "Unknown error"};

// A run that warns in a loop could print messages without end; the first ones tell the story.
constexpr std::size_t kMessageLimit = 500;
constexpr std::size_t kTextLimit = 4000;

// "Warning: " as a write of its own: the kind, or none.
std::optional<std::string_view> KindOf(std::string_view write)
{
    if (!write.ends_with(": "))
        return std::nullopt;
    write.remove_suffix(2);
    if (std::find(kKinds.begin(), kKinds.end(), write) == kKinds.end())
        return std::nullopt;
    return write;
}

struct Place {
    std::string file;
    int line = 0;
};

// " in FILE on line N\n" as a write of its own.
std::optional<Place> PlaceOf(std::string_view write)
{
    constexpr std::string_view in = " in ";
    constexpr std::string_view onLine = " on line ";
    if (!write.starts_with(in) || !write.ends_with('\n'))
        return std::nullopt;
    write.remove_prefix(in.size());
    write.remove_suffix(1);
    const std::size_t at = write.rfind(onLine);
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::string_view number = write.substr(at + onLine.size());
    Place place;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), place.line);
    if (number.empty() || number.front() < '0' || number.front() > '9' || error != std::errc()
        || end != number.data() + number.size())
        return std::nullopt;
    place.file = std::string(write.substr(0, at));
    return place;
}

PhpSeverity SeverityOf(std::string_view kind)
{
    if (kind.ends_with("rror"))
        return PhpSeverity::Error;
    if (kind == "Warning")
        return PhpSeverity::Warning;
    return PhpSeverity::Notice;
}

void Locate(PhpMessage& message, const Place& place, const fs::path& root)
{
    message.file = place.file;
    message.line = place.line;
    const std::string prefix = root.string() + "/";
    if (!place.file.starts_with(prefix))
        return;
    message.file = place.file.substr(prefix.size());
    if (!message.file.starts_with("skin/"))
        return;
    message.document = FindDocument(std::string_view(message.file).substr(5));
}

// An uncaught exception's text ends with where it was thrown and its stack trace, the place
// again: "Uncaught Error: x in FILE:N\nStack trace:\n…\n  thrown". The message keeps what
// the exception said.
std::string_view WithoutOwnTrace(std::string_view text, const Place& place)
{
    const std::string trace = " in " + place.file + ":" + std::to_string(place.line) + "\nStack trace:\n";
    const std::size_t at = text.rfind(trace);
    if (at == std::string_view::npos || !text.starts_with("Uncaught ") || !text.ends_with("\n  thrown"))
        return text;
    return text.substr(0, at);
}

PhpMessage MessageOf(std::string_view kind, std::string_view text, const std::optional<Place>& place,
                     const fs::path& root)
{
    PhpMessage message;
    message.kind = std::string(kind);
    message.severity = SeverityOf(kind);
    if (place) {
        Locate(message, *place, root);
        text = WithoutOwnTrace(text, *place);
    }
    message.text = DecodeIso88592(text.substr(0, kTextLimit));
    return message;
}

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

std::vector<PhpMessage> ParsePhpMessages(std::span<const std::string> writes, const fs::path& root)
{
    std::vector<PhpMessage> messages;
    const auto placeAt = [&](std::size_t i) { return i < writes.size() ? PlaceOf(writes[i]) : std::nullopt; };
    std::size_t i = 0;
    while (i < writes.size() && messages.size() < kMessageLimit) {
        const std::optional<std::string_view> kind = KindOf(writes[i++]);
        if (!kind)
            continue;  // not a message: PHP printed something else
        // The write after the kind is its text, unless it is the place of a message without
        // text: then what follows is the next message's kind, never a place.
        if (std::optional<Place> place = placeAt(i); place && !placeAt(i + 1)) {
            messages.push_back(MessageOf(*kind, {}, place, root));
            ++i;
            continue;
        }
        const std::string_view text = i < writes.size() ? std::string_view(writes[i++]) : std::string_view();
        const std::optional<Place> place = placeAt(i);
        if (place)
            ++i;
        messages.push_back(MessageOf(*kind, text, place, root));
    }
    return messages;
}

}  // namespace kelvora
