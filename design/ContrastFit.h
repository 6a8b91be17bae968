#pragma once

#include "check/CssColour.h"
#include "design/OkLab.h"

#include <optional>
#include <span>

namespace kelvora {

// A colour that the moving colour is drawn with or on, and the contrast it needs with it.
struct ContrastNeed {
    double luminance;  // the partner's relative luminance
    double minimum;
};

ContrastNeed NeedOf(RgbColour partner, double minimum);

// True when a colour of this luminance reaches every need, judged exactly as the check judges.
bool MeetsAll(double luminance, std::span<const ContrastNeed> needs);

enum class FitDirection { Either, Darker, Lighter };

// The colour of the same hue nearest to the origin (OKLab distance) that reaches every need:
// its lightness moves, its chroma is kept or lowered in steps, never raised. None when no
// lightness of that hue reaches them all, as a grey between black and white backgrounds can
// reach 7:1 with neither.
std::optional<RgbColour> NearestPassing(const OkLch& origin, std::span<const ContrastNeed> needs,
                                        FitDirection direction = FitDirection::Either);

}  // namespace kelvora
