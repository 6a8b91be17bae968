#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvora {

// The rules of a number field: a text field with up and down arrows holding a signed
// 32-bit integer as the text the user typed or pasted.

// Reads a field's text as a number. Leading blanks are skipped, then an optional sign and
// decimal digits up to the end; without a sign "$", "x", "X", "0x" or "0X" introduces a
// hexadecimal 32-bit pattern. Every other text, and every number out of range, reads as 0.
std::int32_t ReadNumberText(std::string_view text);

// The same rule, telling a text that is no number (nothing then) from one that reads as 0.
std::optional<std::int32_t> ParseNumberText(std::string_view text);

// The text an arrow writes back: the field's number plus delta, in decimal. The result
// stays at the 32-bit limit instead of wrapping round.
std::string StepNumberText(std::string_view text, int delta);

// Whether the field takes a typed character: digits, "+", "-" and the system's decimal
// separator. Editing keys are not characters and are the window's to pass on.
bool IsNumberFieldCharacter(char32_t character, char32_t decimalSeparator);

}  // namespace kelvora
