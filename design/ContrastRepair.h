#pragma once

#include "check/SkinCheck.h"
#include "settings/SkinSettings.h"

#include <string>
#include <vector>

namespace kelvora {

// One colour the repair moved.
struct ContrastChange {
    SettingId setting;
    std::string oldValue;
    std::string newValue;  // "#RRGGBB"
    double distance;  // in OKLab, from the old colour to the new
    // The failing pairs of the design before the repair that this colour takes part in; none
    // when it moved only to follow a background that had to move.
    std::vector<const ContrastPair*> mends;
    // A background in no failing pair that moved all the same: with it kept, some text had no
    // colour that passes on all its backgrounds.
    bool forced = false;
};

struct ContrastRepairResult {
    SkinSettings settings;
    std::vector<ContrastChange> changes;  // in the order of the settings
};

// Makes every pair of the design pass at the level, changing as little as it can. A text
// colour of a failing pair moves to the nearest colour of its hue that passes on all its
// backgrounds; a background moves only where no text colour alone can pass on all the
// backgrounds it is drawn on, and then the other texts on it follow as far as their own pairs
// need. A background in no failing pair keeps its value, unless the backgrounds that keep
// theirs leave some text no colour that passes on them all (a text that must stay dark on one
// and light on another, drawn too on a background it shares with the other): then it moves,
// marked forced. Colours in no pair at all and values that are no colour keep their text. A
// design that passes comes back unchanged.
ContrastRepairResult RepairContrast(const SkinSettings& settings, ContrastLevel level = ContrastLevel::AA);

}  // namespace kelvora
