/*
 * Turns a packed colour number into hex text by taking its three low bytes from lowest to highest,
 * so ColourValue(255, 128, 0), which is 33023, gives "#FF8000".
 */
#include "settings/ColourText.h"

#include <array>

namespace kelvora {

std::string ColourToText(std::uint32_t colourValue)
{
    static constexpr std::array<char, 16> kDigits {'0', '1', '2', '3', '4', '5', '6', '7',
                                                   '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    std::string text = "#";
    for (int shift : {0, 8, 16}) {  // red, green, blue
        const unsigned byte = (colourValue >> shift) & 0xFFu;
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xFu];
    }
    return text;
}

}  // namespace kelvora
