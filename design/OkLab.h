#pragma once

#include "check/CssColour.h"

namespace kelvora {

// A colour in OKLab, the perceptual space in which equal distances look about equally
// different: L from 0 (black) to 1 (white), a and b the opponent axes.
struct OkLab {
    double L = 0;
    double a = 0;
    double b = 0;
};

// The same colour as lightness, chroma and hue (degrees, 0 to 360).
struct OkLch {
    double L = 0;
    double C = 0;
    double h = 0;
};

OkLab ToOkLab(RgbColour colour);
OkLch ToOkLch(const OkLab& lab);
OkLab ToOkLab(const OkLch& lch);

// Euclidean distance in OKLab.
double OkLabDistance(const OkLab& first, const OkLab& second);

// The difference of two hues in degrees, 0 to 180.
double HueDifference(double first, double second);

// The displayable colour nearest to a lightness, chroma and hue: the chroma is lowered at the
// same lightness and hue until the colour fits in sRGB, then each channel is rounded.
RgbColour ToRgb(const OkLch& lch);

// The relative luminance of an sRGB colour, from a table of the 256 channel values.
double FastLuminance(RgbColour colour);

}  // namespace kelvora
