/*
 * Checks that ColourToText writes # and six upper-case hexadecimal digits, in the order red,
 * green, blue.
 */
#include "settings/ColourText.h"

#include <gtest/gtest.h>

namespace kelvora {
namespace {

struct ColourCase {
    std::uint8_t red, green, blue;
    const char* text;
};

// GoogleTest calls this to name the row in its messages.
void PrintTo(const ColourCase& c, std::ostream* out)
{
    *out << c.text;
}

class ColourToTextTest : public testing::TestWithParam<ColourCase> {};

TEST_P(ColourToTextTest, WritesRedGreenBlueInUpperCase)
{
    const ColourCase& c = GetParam();
    EXPECT_EQ(ColourToText(ColourValue(c.red, c.green, c.blue)), c.text);
}

// 18, 171 and 239 are 12, AB and EF; 1, 2, 3 needs the leading zeros.
INSTANTIATE_TEST_SUITE_P(Colours, ColourToTextTest,
                         testing::Values(ColourCase {255, 128, 0, "#FF8000"}, ColourCase {1, 2, 3, "#010203"},
                                         ColourCase {18, 171, 239, "#12ABEF"}, ColourCase {0, 0, 0, "#000000"},
                                         ColourCase {255, 255, 255, "#FFFFFF"}, ColourCase {0, 128, 128, "#008080"}));

TEST(ColourToText, IgnoresBitsAboveTheColour)
{
    // The FF lies above the 24 colour bits and must not reach the text.
    EXPECT_EQ(ColourToText(0xFF000000u | ColourValue(0x12, 0xAB, 0xEF)), "#12ABEF");
}

}  // namespace
}  // namespace kelvora
