/*
 * Converts a number field's text to a signed 32-bit integer and back, and filters typed
 * characters. ParseNumberText chooses hexadecimal or signed decimal and gives ReadDigits the base
 * and the largest magnitude allowed. ReadNumberText and StepNumberText build on it, so text that
 * does not parse counts as 0 in both.
 */
#include "settings/NumberText.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace kelvora {
namespace {

std::optional<int> DigitValue(char c, int base)
{
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    if (value < 0 || value >= base)
        return std::nullopt;
    return value;
}

// Reads digits up to the end of the text; empty or a stray character gives nothing.
std::optional<std::uint64_t> ReadDigits(std::string_view digits, int base, std::uint64_t limit)
{
    if (digits.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
        const std::optional<int> digit = DigitValue(c, base);
        if (!digit)
            return std::nullopt;
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(*digit);
        // Checking after each digit keeps value within 32 bits before the next multiplication, so
        // the 64-bit arithmetic cannot wrap however long the text is.
        if (value > limit)
            return std::nullopt;
    }
    return value;
}

std::optional<std::string_view> HexDigitsAfterPrefix(std::string_view text)
{
    for (std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (text.starts_with(prefix))
            return text.substr(prefix.size());
    }
    return std::nullopt;
}

}  // namespace

std::int32_t ReadNumberText(std::string_view text)
{
    return ParseNumberText(text).value_or(0);
}

std::optional<std::int32_t> ParseNumberText(std::string_view text)
{
    // For empty or all-blank text the search gives npos; min turns that into the full size, and
    // ReadDigits then refuses the empty rest.
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));

    if (const std::optional<std::string_view> hex = HexDigitsAfterPrefix(text)) {
        const auto pattern = ReadDigits(*hex, 16, std::numeric_limits<std::uint32_t>::max());
        if (!pattern)
            return std::nullopt;
        // The pattern is reinterpreted, not range-checked: "$FFFFFFFF" gives -1.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(*pattern));
    }

    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // The negative side reaches one further: "-2147483648" reads, "2147483648" does not.
    const std::uint64_t limit = negative ? 2147483648ULL : 2147483647ULL;
    const auto magnitude = ReadDigits(text, 10, limit);
    if (!magnitude)
        return std::nullopt;
    const auto value = static_cast<std::int64_t>(*magnitude);
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::string StepNumberText(std::string_view text, int delta)
{
    // Adding in 64 bits lets the sum pass the 32-bit limits before it is clamped; "$10" plus 1
    // gives "17".
    const std::int64_t stepped = static_cast<std::int64_t>(ReadNumberText(text)) + delta;
    const std::int64_t clamped = std::clamp<std::int64_t>(stepped, std::numeric_limits<std::int32_t>::min(),
                                                          std::numeric_limits<std::int32_t>::max());
    return std::to_string(clamped);
}

// Judges one character without its position, so "1-2" can be typed yet reads as 0.
bool IsNumberFieldCharacter(char32_t character, char32_t decimalSeparator)
{
    return (character >= U'0' && character <= U'9') || character == U'+' || character == U'-'
        || character == decimalSeparator;
}

}  // namespace kelvora
