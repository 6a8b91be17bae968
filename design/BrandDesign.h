#pragma once

#include "check/Contrast.h"
#include "check/CssColour.h"
#include "settings/SkinSettings.h"

#include <optional>

namespace kelvora {

enum class DesignMode { Light, Dark };

// What a design is made from: one brand colour, and optionally the colour of links.
struct DesignRequest {
    RgbColour brand;
    std::optional<RgbColour> accent;  // none: taken from the brand colour
    DesignMode mode = DesignMode::Light;
    ContrastLevel level = ContrastLevel::AA;
};

// Gives all 51 colour settings a design made from the request, chosen in OKLab: backgrounds
// and texts as lightness steps of the brand's hue, links in the accent's hue with hover and
// visited links of other hues, scrollbar parts and borders as tones of the same family. The
// brand colour itself is the face of the scrollbars and the background of the lists' heads
// and of the calendar's weekdays, wherever their texts can reach the level on it. Every pair
// passes the check at the level; the same request always gives the same colours. Widths and
// names stay as they are.
void ApplyDesign(const DesignRequest& request, SkinSettings& settings);

// The design over the defaults.
SkinSettings MakeDesign(const DesignRequest& request);

}  // namespace kelvora
