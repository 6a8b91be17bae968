/*
 * Turns UTF-8 bytes into code points and back, with one decoder that carries the rules for
 * well-formed text. Utf8SequenceLength runs that decoder and reports how far it moved, and
 * IsValidUtf8 steps through a text by those lengths until one is 0. Utf8CharacterCount does not
 * decode and relies on its text being well-formed.
 */
#include "settings/Utf8.h"

namespace kelvora {
namespace {

bool IsContinuation(unsigned char byte, unsigned char low = 0x80, unsigned char high = 0xBF)
{
    return byte >= low && byte <= high;
}

}  // namespace

// Needs pos below text.size(). Each byte after the lead adds six bits: E2 82 AC starts as 2,
// becomes 0x82 and ends as 0x20AC.
char32_t DecodeUtf8At(std::string_view text, std::size_t& pos)
{
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80)
        return lead;

    std::size_t length = 0;
    char32_t value = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        if (lead == 0xE0)
            secondLow = 0xA0;  // shorter forms are overlong
        if (lead == 0xED)
            secondHigh = 0x9F;  // higher ones are surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        // F0 with a second byte below 0x90 would spell a code point under U+10000, which fits in
        // three bytes.
        if (lead == 0xF0)
            secondLow = 0x90;
        if (lead == 0xF4)
            secondHigh = 0x8F;  // beyond U+10FFFF
    } else {
        // A continuation byte, C0, C1 or a byte from F5 up starts no character; pos has moved past
        // that one byte.
        return kUtf8Replacement;
    }

    for (std::size_t i = 1; i < length; ++i) {
        if (pos >= text.size())
            return kUtf8Replacement;
        const auto byte = static_cast<unsigned char>(text[pos]);
        // pos stays on the refused byte: E2 41 gives a replacement, and the next call reads "A".
        if (i == 1 ? !IsContinuation(byte, secondLow, secondHigh) : !IsContinuation(byte))
            return kUtf8Replacement;
        value = (value << 6) | (byte & 0x3F);
        ++pos;
    }
    return value;
}

// U+00E9 splits into 3 and 0x29, giving C3 A9. The caller must keep out surrogates and values past
// U+10FFFF.
void AppendUtf8(std::string& text, char32_t codePoint)
{
    if (codePoint < 0x80) {
        text += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        text += static_cast<char>(0xC0 | (codePoint >> 6));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        text += static_cast<char>(0xE0 | (codePoint >> 12));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (codePoint >> 18));
        text += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

std::size_t Utf8SequenceLength(std::string_view text, std::size_t i)
{
    std::size_t pos = i;
    // U+FFFD itself is well-formed; only a replacement for bad bytes is not.
    if (DecodeUtf8At(text, pos) == kUtf8Replacement && text.substr(i, pos - i) != "\xEF\xBF\xBD")
        return 0;
    return pos - i;
}

bool IsValidUtf8(std::string_view text)
{
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, pos);
        if (length == 0)
            return false;
        pos += length;
    }
    return true;
}

std::size_t Utf8CharacterCount(std::string_view utf8)
{
    std::size_t count = 0;
    for (const char c : utf8)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;  // every byte but a continuation
    return count;
}

}  // namespace kelvora
