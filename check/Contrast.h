#pragma once

#include "check/CssColour.h"

namespace kelvora {

// Relative luminance of an sRGB colour, 0 for black to 1 for white, as accessibility
// guidelines define it.
double RelativeLuminance(RgbColour colour);

// The contrast ratio of two colours, from 1 (equal) to 21 (black and white), whichever
// is the lighter.
double ContrastRatio(RgbColour first, RgbColour second);

// The ratio rounded to two decimals, the precision it is shown with.
double RoundedRatio(double ratio);

// Normal text needs 4.5:1; large text (24 px, or 18.66 px when bold) needs 3:1.
inline constexpr double kNormalTextMinimum = 4.5;
inline constexpr double kLargeTextMinimum = 3.0;

// The two levels of accessibility guidelines: AA asks the minimums above, AAA asks 7:1 of
// normal text and 4.5:1 of large text. Borders of fields and boxes against what surrounds
// them count as large text.
enum class ContrastLevel { AA, AAA };

double NormalTextMinimum(ContrastLevel level);
double LargeTextMinimum(ContrastLevel level);

}  // namespace kelvora
