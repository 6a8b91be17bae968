#pragma once

#include <cstddef>
#include <string_view>

namespace kelvora {

// What ends a line, for every single-line value: carriage return, line feed, vertical tab,
// form feed, next line (U+0085) and the line and paragraph separators (U+2028, U+2029).
// Readers of the documents count these as line ends, so a value holding one would add a
// line to a document; U+0085 even becomes the byte 0x85 there.
constexpr bool IsLineEnd(char32_t character)
{
    return character == U'\r' || character == U'\n' || character == U'\v' || character == U'\f'
        || character == U'\u0085' || character == U'\u2028' || character == U'\u2029';
}

// The byte position of the first line end in UTF-8 text, or npos when it has none. Bytes
// that are not UTF-8 end no line.
std::size_t FirstLineEnd(std::string_view utf8);

}  // namespace kelvora
