/*
 * Scans UTF-8 text byte by byte for the first line end, testing single bytes through IsLineEnd and
 * the longer ones by their encoded bytes.
 */
#include "settings/LineEnd.h"

namespace kelvora {

std::size_t FirstLineEnd(std::string_view utf8)
{
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        // The bound keeps a lone byte 0x85 from passing as U+0085, since IsLineEnd takes character
        // numbers.
        if (byte < 0x80 && IsLineEnd(byte))
            return i;
        // The three others in UTF-8: C2 85, E2 80 A8 and E2 80 A9.
        if (byte == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) == 0x85)
            return i;
        if (byte == 0xE2 && i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) == 0x80) {
            const auto last = static_cast<unsigned char>(utf8[i + 2]);
            if (last == 0xA8 || last == 0xA9)
                return i;
        }
    }
    return std::string_view::npos;
}

}  // namespace kelvora
