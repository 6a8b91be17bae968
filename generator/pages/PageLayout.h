#pragma once

#include "settings/SettingTable.h"

#include <QPoint>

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

// What a group shows besides its fields: the previews the colour picker repaints, the
// samples, the pictures and notes.
enum class GroupSample {
    None,
    LeftBlocks,  // "Kolory": a block's title strip and body, for each of the four groups
    RightBlocks,
    MainBlock,
    News,
    DocumentBody,  // "Ogólne": the scroll bar picture
    Calendar,
    TextArea,  // "Form Objects": the note and the sample control
    Input,
    WidthNote,  // "Szerokość": the proposed values
};

// A group frame and the settings it holds; its caption and hint are those the settings
// table gives the group of its first setting.
struct GroupPlace {
    QRect geometry;
    std::vector<FieldPlace> fields;
    GroupSample sample = GroupSample::None;
};

// A label of a page outside its groups.
struct PageLabel {
    const char* text;  // UTF-8
    QPoint at;
};

// One settings page: its groups and its own labels.
struct SettingsPageLayout {
    std::vector<GroupPlace> groups;
    std::vector<PageLabel> labels;
};

// Common measures of the controls.
inline constexpr int kColourFieldHeight = 19;
inline constexpr int kNumberFieldHeight = 20;
inline constexpr int kLabelHeight = 13;
inline constexpr int kLabelAbove = 15;  // from a label's top to its field's top

}  // namespace kelvora
