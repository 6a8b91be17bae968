#pragma once

#include "settings/SettingTable.h"

#include <QRect>

#include <vector>

namespace kelvora {

// Where a field's own label (its caption in the settings table) stands.
enum class LabelPlace { Above, Left };

// Where the field of one setting sits inside its group; its caption, hint and default come
// from the settings table.
struct FieldPlace {
    SettingId id;
    int x = 0;
    int y = 0;
    int width = 0;
    LabelPlace label = LabelPlace::Above;
    int labelWidth = 0;  // for a label left of the field: the field starts this far right
};

// A group frame and the settings it holds; its caption and hint are those the settings
// table gives the group of its first setting.
struct GroupPlace {
    QRect geometry;
    std::vector<FieldPlace> fields;
};

// Common measures of the controls.
inline constexpr int kColourFieldHeight = 19;
inline constexpr int kNumberFieldHeight = 20;
inline constexpr int kLabelHeight = 13;
inline constexpr int kLabelAbove = 15;  // from a label's top to its field's top

}  // namespace kelvora
