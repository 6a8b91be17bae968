#include "settings/ValueRules.h"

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
        if (character >= 0x80 && lead != 0xC2)
            character = 0xA0;  // some character above C1
        if (!control && IsControlCharacter(character)) {
            control = true;
            check.character = character;
        }
        ++check.length;
        i += length;
    }
    if (control)
        check.fault = ValueFault::ControlCharacter;
    else if (check.length > MaxValueLength(type))
        check.fault = ValueFault::TooLong;
    return check;
}

namespace {

// The length of the well-formed UTF-8 sequence at text[i], or 0 when none starts there.
std::size_t SequenceLength(std::string_view text, std::size_t i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // bounds of the second byte
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto byte = static_cast<unsigned char>(text[i + k]);
        if (byte < (k == 1 ? low : 0x80) || byte > (k == 1 ? high : 0xBF))
            return 0;
    }
    return length;
}

}  // namespace

std::string WithVisibleControls(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    char escape[8];
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = SequenceLength(text, i);
        const auto byte = static_cast<unsigned char>(text[i]);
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
