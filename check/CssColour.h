#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kelvora {

// An opaque colour as a browser draws it, 8 bits a channel.
struct RgbColour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    bool operator==(const RgbColour&) const = default;
};

// A colour from the value the colour dialog gives: red in the low byte, blue in the high one.
constexpr RgbColour RgbOfValue(std::uint32_t value)
{
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16)};
}

// Reads a colour value the way a style sheet reads it: #RGB, #RRGGBB, one of the CSS colour
// names or rgb() with three numbers or three percentages, in any case, blanks around it
// allowed. Anything else, forms with transparency included, is no colour for the check,
// which rates only what it can rate exactly.
std::optional<RgbColour> ReadCssColour(std::string_view text);

// True when a value holds a character that ends its CSS declaration or rule, or its HTML
// attribute or tag, in the documents it is written into.
bool CouldBreakOut(std::string_view text);

}  // namespace kelvora
