/*
 * Checks how a colour is read from style sheet text and which texts could end the rule or
 * attribute they are written into. A table pairs each text with the colour it must give, or with
 * nothing where the reader must refuse it. The second check stands apart from the first: it looks
 * for dangerous characters and does not ask whether the text is a colour.
 */
#include "check/CssColour.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace kelvora {
namespace {

// An empty expected value means that the text must be refused.
struct ReadCase {
    std::string_view text;
    std::optional<RgbColour> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReadCase. A failing case is then named by its text.
void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class CssColourRead : public testing::TestWithParam<ReadCase> {};

TEST_P(CssColourRead, ReadsAsAStyleSheetDoes)
{
    const std::optional<RgbColour> read = ReadCssColour(GetParam().text);
    // Must be an ASSERT: the lines below dereference both optionals, so they have to agree on
    // whether there is a colour. Where both are empty, the case ends here.
    ASSERT_EQ(read.has_value(), GetParam().expected.has_value());
    if (read) {
        EXPECT_EQ(read->red, GetParam().expected->red);
        EXPECT_EQ(read->green, GetParam().expected->green);
        EXPECT_EQ(read->blue, GetParam().expected->blue);
    }
}

constexpr std::optional<RgbColour> kNone = std::nullopt;

// Some cases worked out: #F80 doubles each digit to FF, 88 and 00; 50% of 255 is 127.5 and rounds
// to 128; 300 and -5 are clamped to 255 and 0; 1e2 is 100 and .5e1 is 5.
INSTANTIATE_TEST_SUITE_P(
    Colours, CssColourRead,
    testing::Values(
        // Hexadecimal, both lengths, any case, blanks around.
        ReadCase {"#FFFFFF", RgbColour {255, 255, 255}}, ReadCase {"#000000", RgbColour {0, 0, 0}},
        ReadCase {"#12abEF", RgbColour {0x12, 0xAB, 0xEF}}, ReadCase {"#F80", RgbColour {255, 0x88, 0}},
        ReadCase {"#abc", RgbColour {0xAA, 0xBB, 0xCC}}, ReadCase {"  #777777\t", RgbColour {0x77, 0x77, 0x77}},
        // Names, in any case.
        ReadCase {"red", RgbColour {255, 0, 0}}, ReadCase {"White", RgbColour {255, 255, 255}},
        ReadCase {"REBECCAPURPLE", RgbColour {0x66, 0x33, 0x99}}, ReadCase {"aliceblue", RgbColour {0xF0, 0xF8, 0xFF}},
        ReadCase {"yellowgreen", RgbColour {0x9A, 0xCD, 0x32}}, ReadCase {"grey", RgbColour {0x80, 0x80, 0x80}},
        // rgb(): numbers, percentages, blanks or commas, clamped, rounded.
        ReadCase {"rgb(255, 128, 0)", RgbColour {255, 128, 0}}, ReadCase {"RGB(1,2,3)", RgbColour {1, 2, 3}},
        ReadCase {"rgb(100%, 50%, 0%)", RgbColour {255, 128, 0}}, ReadCase {"rgb(10 20 30)", RgbColour {10, 20, 30}},
        ReadCase {"rgb( 300 , -5 , 127.6 )", RgbColour {255, 0, 128}},
        ReadCase {"rgba(0, 0, 255)", RgbColour {0, 0, 255}}, ReadCase {"rgb(1e2, .5e1, 0)", RgbColour {100, 5, 0}},
        // Not colours.
        ReadCase {"", kNone}, ReadCase {"   ", kNone}, ReadCase {"red;}", kNone}, ReadCase {"#FFFFF", kNone},
        ReadCase {"#GGGGGG", kNone}, ReadCase {"FFFFFF", kNone},
        ReadCase {"#FFFF", kNone},  // #RGBA carries transparency
        ReadCase {"#FFFFFF80", kNone}, ReadCase {"# FFF", kNone}, ReadCase {"redd", kNone},
        ReadCase {"transparent", kNone}, ReadCase {"rgb(1, 2)", kNone}, ReadCase {"rgb(1, 2, 3, 0.5)", kNone},
        ReadCase {"rgb(1 2 3 / 50%)", kNone}, ReadCase {"rgb(1, 2%, 3)", kNone},  // commas want one kind of value
        ReadCase {"rgb(1,,3)", kNone}, ReadCase {"rgb(a, b, c)", kNone}, ReadCase {"rgb (1, 2, 3)", kNone},
        ReadCase {"rgb(1, 2, 3", kNone}, ReadCase {"rgb(1., 2, 3)", kNone}, ReadCase {"rgb()", kNone},
        ReadCase {"#FFF; background: url(x)", kNone}));

TEST(CouldBreakOut, FindsEveryCharacterThatEndsARuleOrAnAttribute)
{
    // Each text holds at least one of the semicolon, the braces, the double quote and the angle
    // brackets.
    for (std::string_view text : {"red;", "{", "}", "#FFF\"", "<b>", ">", "red;}"})
        EXPECT_TRUE(CouldBreakOut(text)) << text;
    // A single quote, a hash and an ampersand do not count, nor do the brackets and commas of
    // rgb().
    for (std::string_view text : {"", "#FFFFFF", "rgb(1, 2, 3)", "red", "'", "# &"})
        EXPECT_FALSE(CouldBreakOut(text)) << text;
}

}  // namespace
}  // namespace kelvora
