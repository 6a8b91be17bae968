#include "saving/Iso88592.h"

#include "settings/Utf8.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

namespace kelvora {
namespace {

// The code points of the bytes 0xA0 to 0xFF; below 0xA0 a byte is its own code point.
constexpr std::array<char32_t, 96> kUpperHalf = {
    0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7, 0x00A8, 0x0160, 0x015E, 0x0164, 0x0179, 0x00AD,
    0x017D, 0x017B, 0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B, 0x02C7, 0x00B8, 0x0161, 0x015F, 0x0165,
    0x017A, 0x02DD, 0x017E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9,
    0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A,
    0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3,
    0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

std::optional<char> ByteOf(char32_t codePoint)
{
    if (codePoint < 0xA0)
        return static_cast<char>(codePoint);
    for (std::size_t i = 0; i < kUpperHalf.size(); ++i) {
        if (kUpperHalf[i] == codePoint)
            return static_cast<char>(0xA0 + i);
    }
    return std::nullopt;
}

char32_t CodePointOf(unsigned char byte)
{
    return byte < 0xA0 ? byte : kUpperHalf[byte - 0xA0];
}

// The character of a reference "&#N;" at the start of text, if EncodeIso88592 could have
// written it; length gets the reference's length.
std::optional<char32_t> ReferenceAt(std::string_view text, std::size_t& length)
{
    if (!text.starts_with("&#") || text.size() < 4 || text[2] < '1' || text[2] > '9')
        return std::nullopt;
    char32_t value = 0;
    std::size_t pos = 2;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + static_cast<char32_t>(text[pos] - '0');
        if (value > 0x10FFFF)
            return std::nullopt;
        ++pos;
    }
    if (pos >= text.size() || text[pos] != ';')
        return std::nullopt;
    if ((value >= 0xD800 && value <= 0xDFFF) || ByteOf(value))
        return std::nullopt;
    length = pos + 1;
    return value;
}

// Where the run of bytes from pos that decode as themselves ends: ASCII other than "&".
// Eight bytes are looked at a time, as most of a document is such a run.
std::size_t AsciiRunEnd(std::string_view bytes, std::size_t pos)
{
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kAmpersands = kOnes * '&';
    for (; pos + 8 <= bytes.size(); pos += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + pos, 8);
        const std::uint64_t noAmpersand = word ^ kAmpersands;  // a zero byte where "&" was
        if (((word | ((noAmpersand - kOnes) & ~noAmpersand)) & kHighBits) != 0)
            break;
    }
    while (pos < bytes.size() && static_cast<unsigned char>(bytes[pos]) < 0x80 && bytes[pos] != '&')
        ++pos;
    return pos;
}

}  // namespace

std::string DecodeIso88592(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 8);
    for (std::size_t pos = 0; pos < bytes.size();) {
        // ASCII is the same in both, and a document is mostly ASCII: copy it in runs.
        std::size_t run = AsciiRunEnd(bytes, pos);
        if (run > pos) {
            text.append(bytes, pos, run - pos);
            pos = run;
            continue;
        }
        const auto byte = static_cast<unsigned char>(bytes[pos]);
        std::size_t length = 0;
        if (byte == '&') {
            if (const std::optional<char32_t> referenced = ReferenceAt(bytes.substr(pos), length)) {
                AppendUtf8(text, *referenced);
                pos += length;
                continue;
            }
        }
        AppendUtf8(text, CodePointOf(byte));
        ++pos;
    }
    return text;
}

std::string EncodeIso88592(std::string_view utf8)
{
    std::string encoded;
    encoded.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t codePoint = DecodeUtf8At(utf8, pos);
        if (const std::optional<char> byte = ByteOf(codePoint))
            encoded += *byte;
        else
            encoded += "&#" + std::to_string(static_cast<std::uint32_t>(codePoint)) + ';';
    }
    return encoded;
}

}  // namespace kelvora
