#pragma once

#include "settings/SettingTable.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvora {

// The longest value, in characters, that a setting of each type takes. A colour, a field's
// number or a name of thousands of characters is no design, and the bounds keep every skin
// well inside what its documents may hold to be read back.
constexpr std::size_t MaxValueLength(SettingType type)
{
    switch (type) {
    case SettingType::Colour:
        return 64;  // the longest CSS colour forms, rgba() and hsla() with blanks, fit twice over
    case SettingType::Integer:
        return 32;  // a number field's text: blanks, a sign, digits or a hexadecimal form
    case SettingType::Flag:
        return 5;  // "false"
    case SettingType::Text:
        return 256;
    }
    return 0;
}

// C0 (U+0000 to U+001F), DEL (U+007F) and C1 (U+0080 to U+009F): characters that no field
// holds, that a terminal would obey and that the documents' readers refuse or count as line ends.
constexpr bool IsControlCharacter(char32_t character)
{
    return character < 0x20 || (character >= 0x7F && character <= 0x9F);
}

// What makes a value one that no setting takes.
enum class ValueFault {
    None,
    TooLong,  // more characters than MaxValueLength
    ControlCharacter,  // holds a control character
};

struct ValueCheck {
    ValueFault fault = ValueFault::None;
    std::size_t length = 0;  // characters: the value's whole length
    char32_t character = 0;  // ControlCharacter: the first one
};

// Checks a value in UTF-8 against the rules of its setting's type. A byte that is not UTF-8
// counts as one character.
ValueCheck CheckValue(SettingType type, std::string_view utf8);

// Text from a document or from PHP as a terminal or a window may show it: each control
// character becomes a visible escape (C0 and DEL "\x1B", C1 "\u009B") and so does each byte
// that is not UTF-8 ("\xF3"), so that nothing printed can move the cursor, set a title or
// start a line that looks like a message of its own. Everything else stays as it is.
std::string WithVisibleControls(std::string_view text);

}  // namespace kelvora
