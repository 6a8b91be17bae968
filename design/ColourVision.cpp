/*
 * Shows a page as a given colour vision would see it, by adding an SVG filter and a style rule
 * that applies it to the whole page. WithColourVision picks the matrix through ColourVisionMatrix
 * and has MatrixValues write it out as the filter's text. The page's own markup stays unchanged
 * around the insertion.
 */
#include "design/ColourVision.h"

#include <cstdio>

namespace kelvora {
namespace {

// Each row gives one output channel from red, green and blue. In all the matrices a row sums to 1
// within rounding, so white and greys stay as they are.
constexpr ColourMatrix kIdentity {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
constexpr ColourMatrix kProtanopia {{{0.152286, 1.052583, -0.204868},
                                     {0.114503, 0.786281, 0.099216},
                                     {-0.003882, -0.048116, 1.051998}}};
constexpr ColourMatrix kDeuteranopia {{{0.367322, 0.860646, -0.227968},
                                       {0.280085, 0.672501, 0.047413},
                                       {-0.011820, 0.042940, 0.968881}}};
constexpr ColourMatrix kTritanopia {{{1.255528, -0.076749, -0.178779},
                                     {-0.078411, 0.930809, 0.147602},
                                     {0.004733, 0.691367, 0.303900}}};
// Three equal rows give three equal channels, hence a grey: full red becomes 0.2126 in each.
constexpr ColourMatrix kAchromatopsia {{{0.2126, 0.7152, 0.0722}, {0.2126, 0.7152, 0.0722}, {0.2126, 0.7152, 0.0722}}};

// feColorMatrix's twenty values: each row of the matrix, then nothing from alpha and no offset;
// alpha stays.
std::string MatrixValues(const ColourMatrix& matrix)
{
    std::string values;
    char number[32];
    for (const auto& row : matrix) {
        for (double value : row) {
            // The trailing space separates this value from the next.
            std::snprintf(number, sizeof number, "%.6f ", value);
            values += number;
        }
        values += "0 0 ";
    }
    return values + "0 0 0 1 0";
}

}  // namespace

const ColourMatrix& ColourVisionMatrix(ColourVision vision)
{
    switch (vision) {
    case ColourVision::Normal:
        return kIdentity;
    case ColourVision::Protanopia:
        return kProtanopia;
    case ColourVision::Deuteranopia:
        return kDeuteranopia;
    case ColourVision::Tritanopia:
        return kTritanopia;
    case ColourVision::Achromatopsia:
        return kAchromatopsia;
    }
    // Reached only by a value outside the enum, which leaves colours unchanged.
    return kIdentity;
}

std::string WithColourVision(std::string_view html, ColourVision vision)
{
    if (vision == ColourVision::Normal)
        return std::string(html);
    // The filter works in linear RGB, the space the matrices are given in, which is also what
    // SVG filters use unless told otherwise.
    const std::string filter =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"0\" height=\"0\" style=\"position:absolute\" "
        "aria-hidden=\"true\"><filter id=\"kelvora-colour-vision\" color-interpolation-filters=\"linearRGB\">"
        "<feColorMatrix type=\"matrix\" values=\"" + MatrixValues(ColourVisionMatrix(vision))
        + "\"/></filter></svg><style>html{filter:url(#kelvora-colour-vision)}</style>";
    // The last match is taken, so an earlier mention of the tag, say in a script, doesn't attract
    // the filter. A fragment without the tag gets it appended.
    const std::size_t end = html.rfind("</body>");
    if (end == std::string_view::npos)
        return std::string(html) + filter;
    return std::string(html.substr(0, end)) + filter + std::string(html.substr(end));
}

}  // namespace kelvora
