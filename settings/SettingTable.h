#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace kelvora {

// The four kinds of value a skin setting holds.
enum class SettingType {
    Colour,  // ColourText: free text, exactly as the user left it
    Integer,  // signed 32-bit, shown as a number field's text
    Flag,  // the "%" box beside a width
    Text,  // free text of a plain field
};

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

// Every setting of a skin, in the order of the record.
enum class SettingId : std::size_t {
    LeftBlockTitleBg,
    LeftBlockTextBg,
    LeftBlockBorder,
    LeftBlockBorderColor,
    RightBlockTitleBg,
    RightBlockTextBg,
    MainBlockTitleBg,
    MainBlockTextBg,
    NewsTitleBg,
    NewsTextBg,
    NewsPosterBg,
    PageBg,
    ScrollbarArrow,
    ScrollbarHighlight,
    ScrollbarFace,
    ScrollbarShadow,
    ScrollbarTrack,
    Scrollbar3dLight,
    ScrollbarDarkShadow,
    CalendarTitleText,
    CalendarWeekdayBg,
    CalendarWeekdayText,
    CalendarTodayBg,
    CalendarTodayText,
    CalendarDayText,
    PollInputBg,
    CommentHeadColor,
    CommentBodyColor,
    CommentFootColor,
    ListRowColor1,
    ListHeadColor,
    ListHeadTextColor,
    ListRowColor2,
    SmallCaptionColor,
    Uni1Text,
    Uni2Text,
    TitleText,
    MenuText,
    OText,
    BlockText,
    LinkText,
    LinkHoverText,
    LinkVisitedText,
    IndexBodyText,
    NormalBodyText,
    NoMenuBodyText,
    TextAreaText,
    TextAreaBg,
    TextAreaBorder,
    InputText,
    InputBg,
    InputBorder,
    TopWidth,
    TopWidthPercent,
    IndexWidth,
    IndexWidthPercent,
    NormalWidth,
    NormalWidthPercent,
    NoMenuWidth,
    NoMenuWidthPercent,
    SkinName,
    SiteName,
};

inline constexpr std::size_t kSettingCount = 62;

// What the window, the command-line tool and the tests know of one setting.
struct SettingInfo {
    SettingId id;
    std::string_view name;
    SettingType type;
    std::string_view defaultText;  // a field's text; flags are "true" or "false"
    SettingPage page;  // the window page that shows it
    std::string_view group;  // caption of the group frame around it, or ""
    std::string_view groupHint;  // hint stored on that group, or ""
    std::string_view label;  // caption of the label the field owns, or ""
    std::string_view hint;  // the field's own hint ("short|long"), or ""
};

// The one table of settings, in record order: SettingTable()[i].id == SettingId(i).
const std::array<SettingInfo, kSettingCount>& SettingTable();

const SettingInfo& InfoOf(SettingId id);

// Looks a setting up by its exact name.
std::optional<SettingId> FindSetting(std::string_view name);

}  // namespace kelvora
