#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvora {

// The one UTF-8 decoder and encoder of the core, as Unicode defines the form: no overlong
// forms, no surrogates, nothing past U+10FFFF.

inline constexpr char32_t kUtf8Replacement = 0xFFFD;

// Decodes the character at pos and moves pos past it. An ill-formed sequence gives
// kUtf8Replacement and ends at the first byte that cannot continue it; that byte is read again
// as the start of the next one (one replacement per maximal ill-formed subsequence).
char32_t DecodeUtf8At(std::string_view text, std::size_t& pos);

// The length of the well-formed sequence that starts at text[i], or 0 when none does.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i);

void AppendUtf8(std::string& text, char32_t codePoint);

// Well-formed UTF-8 throughout.
bool IsValidUtf8(std::string_view text);

// The characters of well-formed UTF-8 text.
std::size_t Utf8CharacterCount(std::string_view utf8);

}  // namespace kelvora
