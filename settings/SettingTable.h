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

// Every setting of a skin, in the order of the record.
enum class SettingId : unsigned {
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

// What every part of the system knows of one setting; where the window shows it is the
// window's own (generator/words/SettingCaptions.h).
struct SettingInfo {
    SettingId id;
    std::string_view name;
    SettingType type;
    std::string_view defaultText;  // a field's text; flags are "true" or "false"
    // Fixed at its default: the window shows it disabled, a settings file may give no other
    // value, and a document holding another value holds a hand edit, not this setting.
    bool fixed;
};

// The one table of settings, in record order: SettingTable()[i].id == SettingId(i).
const std::array<SettingInfo, kSettingCount>& SettingTable();

const SettingInfo& InfoOf(SettingId id);

// Looks a setting up by its exact name.
std::optional<SettingId> FindSetting(std::string_view name);

}  // namespace kelvora
