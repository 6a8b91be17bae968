/*
 * Turns two sRGB colours into a contrast ratio by way of their luminance, and gives the minimums a
 * ratio is held against at each level.
 */
#include "check/Contrast.h"

#include <algorithm>
#include <cmath>

namespace kelvora {
namespace {

double Linear(std::uint8_t channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double RelativeLuminance(RgbColour colour)
{
    return 0.2126 * Linear(colour.red) + 0.7152 * Linear(colour.green) + 0.0722 * Linear(colour.blue);
}

double ContrastRatio(RgbColour first, RgbColour second)
{
    const double a = RelativeLuminance(first);
    const double b = RelativeLuminance(second);
    // The lighter goes on top; 0.05 on both sides keeps black from dividing by zero: (1 + 0.05) /
    // (0 + 0.05) = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

double NormalTextMinimum(ContrastLevel level)
{
    return level == ContrastLevel::AAA ? 7.0 : kNormalTextMinimum;
}

double LargeTextMinimum(ContrastLevel level)
{
    return level == ContrastLevel::AAA ? kNormalTextMinimum : kLargeTextMinimum;
}

double RoundedRatio(double ratio)
{
    return std::round(ratio * 100.0) / 100.0;
}

}  // namespace kelvora
