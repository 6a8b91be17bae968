#pragma once

#include <cstdint>
#include <string>

namespace kelvora {

// The text the colour picker writes for an accepted colour: "#RRGGBB", upper case,
// always 7 characters. The value holds red in its low byte, green in the middle byte
// and blue in the high byte; bits above the 24th are ignored.
std::string ColourToText(std::uint32_t colourValue);

// The value of a colour given as its components, as the colour dialog returns it.
constexpr std::uint32_t ColourValue(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return red + 256u * green + 65536u * blue;
}

}  // namespace kelvora
