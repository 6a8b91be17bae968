/*
 * Checks the conversion of UTF-8 text to ISO-8859-2 bytes. Characters in the set become single
 * bytes, others become decimal references such as &#8364;, and malformed input gives &#65533;. A
 * table of cases covers the rules, and a separate test walks the upper half of the set.
 */
#include "saving/Iso88592.h"

#include <gtest/gtest.h>

namespace kelvora {
namespace {

struct EncodingCase {
    const char* what;
    // May be malformed on purpose. A cut-off but valid beginning such as E2 82 counts as one
    // error, while in E0 80 AF no two bytes can start a character, so it gives three.
    std::string utf8;
    std::string expected;
};

void PrintTo(const EncodingCase& c, std::ostream* os)
{
    *os << c.what;
}

class Iso88592Encoding : public testing::TestWithParam<EncodingCase> {};

TEST_P(Iso88592Encoding, GivesTheExpectedBytes)
{
    EXPECT_EQ(EncodeIso88592(GetParam().utf8), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Iso88592Encoding, testing::Values(
    EncodingCase{"ascii and controls unchanged", "a\t<?php }\x01\x7F", "a\t<?php }\x01\x7F"},
    EncodingCase{"empty text", "", ""},
    EncodingCase{"the templates' Polish letters", "ęłóśż", "\xEA\xB3\xF3\xB6\xBF"},
    EncodingCase{"the other Polish letters", "ąćńźĄĆĘŁŃÓŚŹŻ",
                 "\xB1\xE6\xF1\xBC\xA1\xC6\xCA\xA3\xD1\xD3\xA6\xAC\xAF"},
    EncodingCase{"C1 controls are their own bytes", "\xC2\x80\xC2\x9F", "\x80\x9F"},
    EncodingCase{"euro sign, not in the set", "5 €", "5 &#8364;"},
    EncodingCase{"Latin-1 letter outside ISO-8859-2", "à", "&#224;"},
    EncodingCase{"character beyond the BMP", "😀", "&#128512;"},
    EncodingCase{"reference between letters", "ż€ż", "\xBF&#8364;\xBF"},
    EncodingCase{"lone continuation byte", "a\x80z", "a&#65533;z"},
    EncodingCase{"invalid lead bytes", "\xC0\xF5\xFF", "&#65533;&#65533;&#65533;"},
    EncodingCase{"sequence cut short by an ASCII byte", "\xC4" "A", "&#65533;A"},
    EncodingCase{"sequence cut short at the end", "x\xE2\x82", "x&#65533;"},
    EncodingCase{"overlong form", "\xE0\x80\xAF", "&#65533;&#65533;&#65533;"},
    EncodingCase{"surrogate", "\xED\xA0\x80", "&#65533;&#65533;&#65533;"},
    EncodingCase{"beyond U+10FFFF", "\xF4\x90\x80\x80", "&#65533;&#65533;&#65533;&#65533;"},
    EncodingCase{"U+FFFD typed itself", "\xEF\xBF\xBD", "&#65533;"}));
// clang-format on

// The whole upper half of the standard table, written out from the standard's code chart:
// each character must become the byte at its position.
TEST(Iso88592Table, EncodesAllNinetySixUpperCharacters)
{
    // Position decides the expected byte, so the order must not change. The no-break space and the
    // soft hyphen are escapes because they cannot be seen in the source.
    const std::string upperHalf = "\u00A0Ą˘Ł¤ĽŚ§¨ŠŞŤŹ\u00ADŽŻ°ą˛ł´ľśˇ¸šşťź˝žżŔÁÂĂÄĹ"
                                  "ĆÇČÉĘËĚÍÎĎĐŃŇÓÔŐÖ×ŘŮÚŰÜÝŢßŕáâăäĺćçčéęëěíîďđńňóôőö÷řůúűüýţ˙";
    std::string expected;
    // An int counter can pass 0xFF and end the loop; an unsigned char would wrap to 0.
    for (int byte = 0xA0; byte <= 0xFF; ++byte)
        expected += static_cast<char>(byte);
    EXPECT_EQ(EncodeIso88592(upperHalf), expected);
}

}  // namespace
}  // namespace kelvora
