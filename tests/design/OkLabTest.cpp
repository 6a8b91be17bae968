/*
 * Checks the conversions between RgbColour, OkLab and OkLch against known values and against each
 * other. The path back, ToRgb, must undo the path out exactly for displayable colours and reduce
 * the chroma of others.
 */
#include "design/OkLab.h"

#include "check/Contrast.h"

#include <gtest/gtest.h>

namespace kelvora {
namespace {

// Reference values of OKLab's author for the sRGB primaries and white.
TEST(OkLab, MatchesTheReferenceValues)
{
    struct Case {
        RgbColour colour;
        OkLab lab;
    };
    const Case cases[] = {
        {{255, 255, 255}, {1.0, 0.0, 0.0}},
        {{255, 0, 0}, {0.62796, 0.22486, 0.12585}},
        {{0, 255, 0}, {0.86644, -0.23389, 0.17950}},
        {{0, 0, 255}, {0.45201, -0.03246, -0.31153}},
        {{0, 0, 0}, {0.0, 0.0, 0.0}},
    };
    for (const Case& c : cases) {
        const OkLab lab = ToOkLab(c.colour);
        EXPECT_NEAR(lab.L, c.lab.L, 1e-4);
        EXPECT_NEAR(lab.a, c.lab.a, 1e-4);
        EXPECT_NEAR(lab.b, c.lab.b, 1e-4);
    }
}

TEST(OkLab, EverySrgbColourComesBackFromLch)
{
    // Steps of 15 give 18 values a channel, both 0 and 255 among them, so 5832 colours are tried.
    for (int red = 0; red < 256; red += 15) {
        for (int green = 0; green < 256; green += 15) {
            for (int blue = 0; blue < 256; blue += 15) {
                const RgbColour colour {static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                                        static_cast<std::uint8_t>(blue)};
                // Compared without tolerance: a repair or design that leaves a colour alone must
                // not shift it by rounding.
                EXPECT_EQ(ToRgb(ToOkLch(ToOkLab(colour))), colour) << red << " " << green << " " << blue;
                EXPECT_EQ(FastLuminance(colour), RelativeLuminance(colour));
            }
        }
    }
}

// Out of gamut, the chroma gives way and the lightness and hue stay.
TEST(OkLab, FitsAnUndisplayableColourByItsChroma)
{
    // Even the pure blue above has a chroma of only about 0.31, at a lightness of 0.45, so 0.4 at
    // 0.9 cannot be shown.
    const OkLch wanted {0.9, 0.4, 264};
    const OkLch got = ToOkLch(ToOkLab(ToRgb(wanted)));
    EXPECT_NEAR(got.L, 0.9, 0.005);
    EXPECT_LT(got.C, 0.1);
    EXPECT_LT(HueDifference(got.h, 264), 3);
    // Lightness beyond either end gives plain white or black, whatever the chroma.
    EXPECT_EQ(ToRgb({1.2, 0.3, 40}), (RgbColour {255, 255, 255}));
    EXPECT_EQ(ToRgb({-0.1, 0.3, 40}), (RgbColour {0, 0, 0}));
}

TEST(OkLab, HueDifferenceGoesTheShortWayRound)
{
    EXPECT_DOUBLE_EQ(HueDifference(350, 10), 20);
    EXPECT_DOUBLE_EQ(HueDifference(10, 350), 20);
    EXPECT_DOUBLE_EQ(HueDifference(0, 180), 180);
}

}  // namespace
}  // namespace kelvora
