/*
 * Turns 8-bit sRGB colours into OKLab or its polar form and back, and measures distances, hue gaps
 * and luminance. The way in looks up each channel's linear value, then applies a matrix, a cube
 * root and a second matrix. The way out undoes those steps, lowers the chroma of a colour that
 * does not fit, and rounds to bytes. The table of linear values is the only shared state; it is
 * built on first use and then only read, so calls need no order.
 */
#include "design/OkLab.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace kelvora {
namespace {

struct LinearRgb {
    double r = 0;
    double g = 0;
    double b = 0;
};

double ToLinear(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The inverse of ToLinear: its straight part ends at 0.04045 / 12.92, about 0.0031308.
double FromLinear(double c)
{
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

const std::array<double, 256>& LinearTable()
{
    // A local static is built once, even with several threads, so pow runs for 256 values and not
    // for every colour.
    static const std::array<double, 256> table = [] {
        std::array<double, 256> made {};
        for (int i = 0; i < 256; ++i)
            made[static_cast<std::size_t>(i)] = ToLinear(i / 255.0);
        return made;
    }();
    return table;
}

// Björn Ottosson's matrices, from linear sRGB through a cone response to OKLab and back.
OkLab LabOfLinear(const LinearRgb& rgb)
{
    const double l = std::cbrt(0.4122214708 * rgb.r + 0.5363325363 * rgb.g + 0.0514459929 * rgb.b);
    const double m = std::cbrt(0.2119034982 * rgb.r + 0.6806995451 * rgb.g + 0.1073969566 * rgb.b);
    const double s = std::cbrt(0.0883024619 * rgb.r + 0.2817188376 * rgb.g + 0.6299787005 * rgb.b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

LinearRgb LinearOfLab(const OkLab& lab)
{
    // Cubing keeps the sign, so a colour outside sRGB comes out with a channel below 0 or above 1,
    // which InGamut looks for.
    const double l = std::pow(lab.L + 0.3963377774 * lab.a + 0.2158037573 * lab.b, 3);
    const double m = std::pow(lab.L - 0.1055613458 * lab.a - 0.0638541728 * lab.b, 3);
    const double s = std::pow(lab.L - 0.0894841775 * lab.a - 1.2914855480 * lab.b, 3);
    return {4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
            -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
            -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s};
}

bool InGamut(const LinearRgb& rgb)
{
    constexpr double kSlack = 1e-9;
    return rgb.r >= -kSlack && rgb.r <= 1 + kSlack && rgb.g >= -kSlack && rgb.g <= 1 + kSlack && rgb.b >= -kSlack
        && rgb.b <= 1 + kSlack;
}

std::uint8_t Channel(double linear)
{
    // Clamping takes off the slack InGamut allows, so the cast to a byte cannot wrap round.
    const double encoded = FromLinear(std::clamp(linear, 0.0, 1.0));
    return static_cast<std::uint8_t>(std::lround(std::clamp(encoded, 0.0, 1.0) * 255.0));
}

}  // namespace

OkLab ToOkLab(RgbColour colour)
{
    const std::array<double, 256>& linear = LinearTable();
    return LabOfLinear({linear[colour.red], linear[colour.green], linear[colour.blue]});
}

OkLch ToOkLch(const OkLab& lab)
{
    double hue = std::atan2(lab.b, lab.a) * 180.0 / std::numbers::pi;
    // atan2 gives -180 to 180, so -90 becomes 270.
    if (hue < 0)
        hue += 360.0;
    return {lab.L, std::hypot(lab.a, lab.b), hue};
}

OkLab ToOkLab(const OkLch& lch)
{
    const double radians = lch.h * std::numbers::pi / 180.0;
    return {lch.L, lch.C * std::cos(radians), lch.C * std::sin(radians)};
}

double OkLabDistance(const OkLab& first, const OkLab& second)
{
    return std::sqrt((first.L - second.L) * (first.L - second.L) + (first.a - second.a) * (first.a - second.a)
                     + (first.b - second.b) * (first.b - second.b));
}

double HueDifference(double first, double second)
{
    // Hues of 350 and 10 differ by 340, which is 20 the short way round.
    const double difference = std::fmod(std::fabs(first - second), 360.0);
    return difference > 180.0 ? 360.0 - difference : difference;
}

RgbColour ToRgb(const OkLch& lch)
{
    const double lightness = std::clamp(lch.L, 0.0, 1.0);
    OkLch fitted {lightness, std::max(lch.C, 0.0), lch.h};
    LinearRgb rgb = LinearOfLab(ToOkLab(fitted));
    if (!InGamut(rgb)) {
        // The chroma that still fits, by halving the interval: every lightness holds grey.
        double inside = 0;
        double outside = fitted.C;
        // Eighteen halvings narrow a chroma of 0.3 to about 0.000001.
        for (int step = 0; step < 18; ++step) {
            const double middle = (inside + outside) / 2;
            if (InGamut(LinearOfLab(ToOkLab(OkLch {lightness, middle, lch.h}))))
                inside = middle;
            else
                outside = middle;
        }
        // Uses the inside bound, as the last middle tried may not have fitted.
        rgb = LinearOfLab(ToOkLab(OkLch {lightness, inside, lch.h}));
    }
    return {Channel(rgb.r), Channel(rgb.g), Channel(rgb.b)};
}

double FastLuminance(RgbColour colour)
{
    const std::array<double, 256>& linear = LinearTable();
    // The weights add up to 1, so white gives 1 and black 0.
    return 0.2126 * linear[colour.red] + 0.7152 * linear[colour.green] + 0.0722 * linear[colour.blue];
}

}  // namespace kelvora
