#include "design/ColourVision.h"

#include "check/Contrast.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvora {
namespace {

std::array<double, 3> Apply(const ColourMatrix& matrix, std::array<double, 3> rgb)
{
    std::array<double, 3> seen {};
    for (std::size_t row = 0; row < 3; ++row)
        seen[row] = matrix[row][0] * rgb[0] + matrix[row][1] * rgb[1] + matrix[row][2] * rgb[2];
    return seen;
}

// Each matrix keeps white white (its rows sum to one), and each loses the distinction it is
// known for: red from green for the first two, blue from green for tritanopia, all hue for
// achromatopsia.
TEST(ColourVision, MatricesKeepWhiteAndLoseTheirDistinction)
{
    for (ColourVision vision : kColourVisions) {
        const std::array<double, 3> white = Apply(ColourVisionMatrix(vision), {1, 1, 1});
        for (double channel : white)
            EXPECT_NEAR(channel, 1.0, 1e-3);
    }
    auto difference = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
        return std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2]);
    };
    // A red and a green of the same luminance, and a blue and a green likewise.
    const std::array<double, 3> red {0.7152 * 0.3 / 0.2126, 0, 0};
    const std::array<double, 3> green {0, 0.3, 0};
    const std::array<double, 3> blue {0, 0, 0.0722 / 0.0722 * 0.6};
    const std::array<double, 3> greenLikeBlue {0, 0.0722 * 0.6 / 0.7152, 0};
    const auto normal = ColourVisionMatrix(ColourVision::Normal);
    const double redGreen = difference(Apply(normal, red), Apply(normal, green));
    for (ColourVision vision : {ColourVision::Protanopia, ColourVision::Deuteranopia}) {
        const auto& matrix = ColourVisionMatrix(vision);
        EXPECT_LT(difference(Apply(matrix, red), Apply(matrix, green)), redGreen / 2);
    }
    const auto& tritan = ColourVisionMatrix(ColourVision::Tritanopia);
    EXPECT_LT(difference(Apply(tritan, blue), Apply(tritan, greenLikeBlue)),
              difference(blue, greenLikeBlue) / 2);
    const auto& achromat = ColourVisionMatrix(ColourVision::Achromatopsia);
    EXPECT_NEAR(difference(Apply(achromat, red), Apply(achromat, green)), 0, 1e-9);
}

TEST(ColourVision, FiltersTheWholePageBeforeTheEndOfItsBody)
{
    const std::string page = "<!DOCTYPE html><html><body><p>x</p></body></html>";
    EXPECT_EQ(WithColourVision(page, ColourVision::Normal), page);
    const std::string seen = WithColourVision(page, ColourVision::Deuteranopia);
    EXPECT_TRUE(seen.starts_with("<!DOCTYPE html><html><body><p>x</p><svg "));
    EXPECT_TRUE(seen.ends_with("</style></body></html>"));
    EXPECT_NE(seen.find("<feColorMatrix type=\"matrix\" values=\"0.367322 0.860646 -0.227968 0 0 "),
              std::string::npos);
    EXPECT_NE(seen.find("html{filter:url(#kelvora-colour-vision)}"), std::string::npos);
    EXPECT_EQ(seen.find("<script"), std::string::npos);
    // A page without a body end gets the filter at its end.
    EXPECT_TRUE(WithColourVision("<p>x", ColourVision::Tritanopia).starts_with("<p>x<svg "));
}

}  // namespace
}  // namespace kelvora
