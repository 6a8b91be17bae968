// The documents' encoder against the C library's own ISO-8859-2 converter: for valid UTF-8,
// every character the set holds is its one byte, every other is "&#N;"; any input at all
// gives output without a crash.

#include "saving/Iso88592.h"

#include <iconv.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The character set's byte for a code point, or -1 when it has none, by iconv.
int ByteOf(char32_t codePoint)
{
    static iconv_t converter = iconv_open("ISO-8859-2", "UTF-32LE");
    if (converter == reinterpret_cast<iconv_t>(-1))
        std::abort();
    char in[4] = {static_cast<char>(codePoint & 0xFF), static_cast<char>((codePoint >> 8) & 0xFF),
                  static_cast<char>((codePoint >> 16) & 0xFF), static_cast<char>(codePoint >> 24)};
    char out[8];
    char* inPointer = in;
    char* outPointer = out;
    std::size_t inLeft = sizeof(in), outLeft = sizeof(out);
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<std::size_t>(-1)
        || outPointer - out != 1)
        return -1;
    return static_cast<unsigned char>(out[0]);
}

// Decodes valid UTF-8; false at the first ill-formed byte.
bool DecodeUtf8(std::string_view text, std::u32string& codePoints)
{
    static iconv_t converter = iconv_open("UTF-32LE", "UTF-8");
    std::string out(text.size() * 4 + 4, '\0');
    char* inPointer = const_cast<char*>(text.data());
    char* outPointer = out.data();
    std::size_t inLeft = text.size(), outLeft = out.size();
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<std::size_t>(-1))
        return false;
    const std::size_t bytes = static_cast<std::size_t>(outPointer - out.data());
    for (std::size_t i = 0; i + 3 < bytes; i += 4) {
        codePoints.push_back(static_cast<char32_t>(static_cast<unsigned char>(out[i]))
                             | static_cast<char32_t>(static_cast<unsigned char>(out[i + 1])) << 8
                             | static_cast<char32_t>(static_cast<unsigned char>(out[i + 2])) << 16
                             | static_cast<char32_t>(static_cast<unsigned char>(out[i + 3])) << 24);
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string encoded = kelvora::EncodeIso88592(text);
    std::u32string codePoints;
    if (!DecodeUtf8(text, codePoints))
        return 0;
    // glibc takes surrogates and code points past U+10FFFF as UTF-8 no more than Unicode does.
    std::string expected;
    for (const char32_t c : codePoints) {
        const int byte = ByteOf(c);
        if (byte >= 0)
            expected.push_back(static_cast<char>(byte));
        else
            expected += "&#" + std::to_string(static_cast<std::uint32_t>(c)) + ";";
    }
    if (encoded != expected)
        std::abort();
    return 0;
}
