#pragma once

#include "settings/SettingTable.h"

#include <QString>

#include <string_view>

namespace kelvora {

// The window page that shows a setting, in the order of the window's tabs. What a colour
// field does on a click follows from its page, never from the page's caption.
enum class SettingPage {
    Colours,  // "Kolory": a pick button beside each colour field
    General,  // "Ogólne": click-to-pick fields with a hand pointer
    Fonts,  // "Czcionki": the same
    FormObjects,  // "Form Objects": click-to-pick fields with the text pointer
    Widths,  // "Szerokość"
    Generation,  // "Generowanie Skina"
};

// The page's tab caption as the window shows it (UTF-8).
std::string_view PageCaption(SettingPage page);

// Where the window shows one setting and what it says about it.
struct SettingCaption {
    SettingId id;
    SettingPage page;
    std::string_view group;  // caption of the group frame around it, or ""
    std::string_view groupHint;  // hint stored on that group, or ""
    std::string_view label;  // caption of the label the field owns, or ""
    std::string_view hint;  // the field's own hint ("short|long"), or ""
};

const SettingCaption& CaptionOf(SettingId id);

// A setting as the window names it to the user, the way to its field:
// "Kolory › Wygląd bloków - lewe › Tło nagłówka". Never the setting's internal name.
QString FieldCaption(SettingId id);
// The same within its page, as a screen reader names the field: "Wygląd bloków - lewe › Tło
// nagłówka", and a "%" box as "Szerokość TOPu: w procentach".
QString AccessibleCaption(SettingId id);
// What a setting's hint or its group's says at length, for a screen reader; empty when neither has one.
QString AccessibleDescription(SettingId id);

}  // namespace kelvora
