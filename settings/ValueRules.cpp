/*
 * Checks a value for control characters and against its type's length limit, and rewrites text so
 * that such characters show as escapes. CheckValue steps by lead byte alone and reports at most
 * one fault, while WithVisibleControls asks Utf8SequenceLength at each position it reaches.
 */
#include "settings/ValueRules.h"

#include "settings/Utf8.h"

#include <cstdio>

namespace kelvora {

ValueCheck CheckValue(SettingType type, std::string_view utf8)
{
    ValueCheck check;
    bool control = false;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        char32_t character = lead;
        std::size_t length = 1;
        // Only the character's value matters here, and only C1 lies outside ASCII: C2 80 to C2 9F.
        if (lead == 0xC2 && i + 1 < utf8.size())
            character = static_cast<unsigned char>(utf8[i + 1]);
        if (lead >= 0xC0)
            length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        // Without this, a stray byte 0x85 would pass for the C1 control of that number.
        if (character >= 0x80 && lead != 0xC2)
            character = 0xA0;  // some character above C1
        if (!control && IsControlCharacter(character)) {
            control = true;
            check.character = character;
        }
        ++check.length;
        i += length;
    }
    // A control character outranks excess length. The loop does not stop at one, so length still
    // covers the whole value.
    if (control)
        check.fault = ValueFault::ControlCharacter;
    else if (check.length > MaxValueLength(type))
        check.fault = ValueFault::TooLong;
    return check;
}

std::string WithVisibleControls(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    char escape[8];
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, i);
        const auto byte = static_cast<unsigned char>(text[i]);
        // Ill-formed bytes are escaped one at a time, so a cut-off E2 82 shows as \xE2\x82.
        if (length == 0 || (length == 1 && IsControlCharacter(byte))) {
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            shown += escape;
            ++i;
            continue;
        }
        if (length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned char>(text[i + 1]));
            shown += escape;
        } else {
            shown.append(text, i, length);
        }
        i += length;
    }
    return shown;
}

}  // namespace kelvora
