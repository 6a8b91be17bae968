#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kelvora {

// The ways of seeing colour that a preview can show a page in.
enum class ColourVision { Normal, Protanopia, Deuteranopia, Tritanopia, Achromatopsia };

inline constexpr std::array kColourVisions {ColourVision::Normal, ColourVision::Protanopia, ColourVision::Deuteranopia,
                                            ColourVision::Tritanopia, ColourVision::Achromatopsia};

// The matrix that turns linear RGB into what the vision sees, rows red, green, blue: Machado,
// Oliveira and Fernandes (2009) at full severity for the three dichromacies, the luminance of
// sRGB for achromatopsia, and the identity for normal vision.
using ColourMatrix = std::array<std::array<double, 3>, 3>;
const ColourMatrix& ColourVisionMatrix(ColourVision vision);

// The page as the vision sees it: an SVG colour-matrix filter over the whole rendered page,
// pictures included, put before the end of its body; no script. Normal vision leaves the
// page as it is.
std::string WithColourVision(std::string_view html, ColourVision vision);

}  // namespace kelvora
