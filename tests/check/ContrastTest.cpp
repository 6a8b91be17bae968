/*
 * Checks the contrast arithmetic against known figures: the ratio of two colours, its rounding for
 * display and the relative luminance beneath it. A table of colour pairs drives the ratio checks,
 * and each pair is also tried with its colours swapped.
 */
#include "check/Contrast.h"

#include <gtest/gtest.h>

namespace kelvora {
namespace {

constexpr RgbColour kBlack {0, 0, 0};
constexpr RgbColour kWhite {255, 255, 255};

struct RatioCase {
    RgbColour text;
    RgbColour background;
    double expected;  // as shown, two decimals
};

class KnownRatios : public testing::TestWithParam<RatioCase> {};

TEST_P(KnownRatios, RoundToTheKnownFigure)
{
    // The ratio is rounded to two decimals first, since the table holds the figures as shown and
    // not the full value.
    EXPECT_DOUBLE_EQ(RoundedRatio(ContrastRatio(GetParam().text, GetParam().background)), GetParam().expected);
    // The order of the two colours does not matter.
    EXPECT_DOUBLE_EQ(ContrastRatio(GetParam().text, GetParam().background),
                     ContrastRatio(GetParam().background, GetParam().text));
}

// #777777 at 4.48 and #767676 at 4.54 are neighbouring greys on either side of the 4.5 limit.
INSTANTIATE_TEST_SUITE_P(Pairs, KnownRatios,
                         testing::Values(RatioCase {kBlack, kWhite, 21.00},
                                         RatioCase {{0x77, 0x77, 0x77}, kWhite, 4.48}, RatioCase {kWhite, kWhite, 1.00},
                                         RatioCase {{0x12, 0xAB, 0xEF}, {0x12, 0xAB, 0xEF}, 1.00},
                                         RatioCase {{0x76, 0x76, 0x76}, kWhite, 4.54},
                                         RatioCase {{255, 0, 0}, kWhite, 4.00}, RatioCase {{0, 0, 255}, kWhite, 8.59},
                                         RatioCase {{0, 128, 0}, kWhite, 5.14},
                                         RatioCase {{255, 255, 0}, kBlack, 19.56}));

// The channel weights add up to 1, so a grey's luminance equals its linearised channel: 10/255 is
// about 0.039, below the knee, and gives about 0.003.
TEST(RelativeLuminance, RunsFromBlackToWhite)
{
    EXPECT_DOUBLE_EQ(RelativeLuminance(kBlack), 0.0);
    EXPECT_DOUBLE_EQ(RelativeLuminance(kWhite), 1.0);
    // The linear part below the knee: 10/255 / 12.92 for each channel.
    EXPECT_NEAR(RelativeLuminance({10, 10, 10}), 10.0 / 255.0 / 12.92, 1e-12);
}

}  // namespace
}  // namespace kelvora
