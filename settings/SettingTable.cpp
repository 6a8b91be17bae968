/*
 * Holds one constant row for each setting and answers lookups by position and by name. InfoOf
 * indexes straight by the number of the id, which works because a compile-time check ties the
 * position of each row to its SettingId. FindSetting walks the rows instead, for names that arrive
 * as text. The table is constant data, so references to its rows, and the string views in them,
 * stay valid for the whole run.
 */
#include "settings/SettingTable.h"

namespace kelvora {
namespace {

// A new setting needs an enumerator in SettingId, a row at the same position and a kSettingCount
// to match. Too many rows do not compile; a missing last row is filled with zeros, and its id 0
// then fails the order check below. Defaults are text for every type, such as "760" for an Integer
// and "false" for a Flag. The row order is also the order of the keys that SettingsJsonText
// writes. LeftBlockBorder is the one fixed row.
constexpr std::array<SettingInfo, kSettingCount> kTable {{
    {SettingId::LeftBlockTitleBg, "LeftBlockTitleBg", SettingType::Colour, "#FFFFFF", false},
    {SettingId::LeftBlockTextBg, "LeftBlockTextBg", SettingType::Colour, "#FFFFFF", false},
    {SettingId::LeftBlockBorder, "LeftBlockBorder", SettingType::Integer, "0", true},
    {SettingId::LeftBlockBorderColor, "LeftBlockBorderColor", SettingType::Colour, "#000000", false},
    {SettingId::RightBlockTitleBg, "RightBlockTitleBg", SettingType::Colour, "#FFFFFF", false},
    {SettingId::RightBlockTextBg, "RightBlockTextBg", SettingType::Colour, "#FFFFFF", false},
    {SettingId::MainBlockTitleBg, "MainBlockTitleBg", SettingType::Colour, "#FFFFFF", false},
    {SettingId::MainBlockTextBg, "MainBlockTextBg", SettingType::Colour, "#FFFFFF", false},
    {SettingId::NewsTitleBg, "NewsTitleBg", SettingType::Colour, "#FFFFFF", false},
    {SettingId::NewsTextBg, "NewsTextBg", SettingType::Colour, "#FFFFFF", false},
    {SettingId::NewsPosterBg, "NewsPosterBg", SettingType::Colour, "#FFFFFF", false},
    {SettingId::PageBg, "PageBg", SettingType::Colour, "#FFFFFF", false},
    {SettingId::ScrollbarArrow, "ScrollbarArrow", SettingType::Colour, "#FFFFFF", false},
    {SettingId::ScrollbarHighlight, "ScrollbarHighlight", SettingType::Colour, "#FFFFFF", false},
    {SettingId::ScrollbarFace, "ScrollbarFace", SettingType::Colour, "#FFFFFF", false},
    {SettingId::ScrollbarShadow, "ScrollbarShadow", SettingType::Colour, "#FFFFFF", false},
    {SettingId::ScrollbarTrack, "ScrollbarTrack", SettingType::Colour, "#FFFFFF", false},
    {SettingId::Scrollbar3dLight, "Scrollbar3dLight", SettingType::Colour, "#FFFFFF", false},
    {SettingId::ScrollbarDarkShadow, "ScrollbarDarkShadow", SettingType::Colour, "#FFFFFF", false},
    {SettingId::CalendarTitleText, "CalendarTitleText", SettingType::Colour, "#000000", false},
    {SettingId::CalendarWeekdayBg, "CalendarWeekdayBg", SettingType::Colour, "#000000", false},
    {SettingId::CalendarWeekdayText, "CalendarWeekdayText", SettingType::Colour, "#FFFFFF", false},
    {SettingId::CalendarTodayBg, "CalendarTodayBg", SettingType::Colour, "#000000", false},
    {SettingId::CalendarTodayText, "CalendarTodayText", SettingType::Colour, "#FFFFFF", false},
    {SettingId::CalendarDayText, "CalendarDayText", SettingType::Colour, "#000000", false},
    {SettingId::PollInputBg, "PollInputBg", SettingType::Colour, "#FFFFFF", false},
    {SettingId::CommentHeadColor, "CommentHeadColor", SettingType::Colour, "#000000", false},
    {SettingId::CommentBodyColor, "CommentBodyColor", SettingType::Colour, "#000000", false},
    {SettingId::CommentFootColor, "CommentFootColor", SettingType::Colour, "#000000", false},
    {SettingId::ListRowColor1, "ListRowColor1", SettingType::Colour, "#000000", false},
    {SettingId::ListHeadColor, "ListHeadColor", SettingType::Colour, "#000000", false},
    {SettingId::ListHeadTextColor, "ListHeadTextColor", SettingType::Colour, "#000000", false},
    {SettingId::ListRowColor2, "ListRowColor2", SettingType::Colour, "#000000", false},
    {SettingId::SmallCaptionColor, "SmallCaptionColor", SettingType::Colour, "#000000", false},
    {SettingId::Uni1Text, "Uni1Text", SettingType::Colour, "#000000", false},
    {SettingId::Uni2Text, "Uni2Text", SettingType::Colour, "#000000", false},
    {SettingId::TitleText, "TitleText", SettingType::Colour, "#000000", false},
    {SettingId::MenuText, "MenuText", SettingType::Colour, "#000000", false},
    {SettingId::OText, "OText", SettingType::Colour, "#000000", false},
    {SettingId::BlockText, "BlockText", SettingType::Colour, "#000000", false},
    {SettingId::LinkText, "LinkText", SettingType::Colour, "#000000", false},
    {SettingId::LinkHoverText, "LinkHoverText", SettingType::Colour, "#000000", false},
    {SettingId::LinkVisitedText, "LinkVisitedText", SettingType::Colour, "#000000", false},
    {SettingId::IndexBodyText, "IndexBodyText", SettingType::Colour, "#000000", false},
    {SettingId::NormalBodyText, "NormalBodyText", SettingType::Colour, "#000000", false},
    {SettingId::NoMenuBodyText, "NoMenuBodyText", SettingType::Colour, "#000000", false},
    {SettingId::TextAreaText, "TextAreaText", SettingType::Colour, "#000000", false},
    {SettingId::TextAreaBg, "TextAreaBg", SettingType::Colour, "#FFFFFF", false},
    {SettingId::TextAreaBorder, "TextAreaBorder", SettingType::Colour, "#000000", false},
    {SettingId::InputText, "InputText", SettingType::Colour, "#FFFFFF", false},
    {SettingId::InputBg, "InputBg", SettingType::Colour, "#FFFFFF", false},
    {SettingId::InputBorder, "InputBorder", SettingType::Colour, "#FFFFFF", false},
    {SettingId::TopWidth, "TopWidth", SettingType::Integer, "760", false},
    {SettingId::TopWidthPercent, "TopWidthPercent", SettingType::Flag, "false", false},
    {SettingId::IndexWidth, "IndexWidth", SettingType::Integer, "760", false},
    {SettingId::IndexWidthPercent, "IndexWidthPercent", SettingType::Flag, "false", false},
    {SettingId::NormalWidth, "NormalWidth", SettingType::Integer, "760", false},
    {SettingId::NormalWidthPercent, "NormalWidthPercent", SettingType::Flag, "false", false},
    {SettingId::NoMenuWidth, "NoMenuWidth", SettingType::Integer, "760", false},
    {SettingId::NoMenuWidthPercent, "NoMenuWidthPercent", SettingType::Flag, "false", false},
    {SettingId::SkinName, "SkinName", SettingType::Text, "no_name_skin", false},
    {SettingId::SiteName, "SiteName", SettingType::Text, "YOUR WWW", false},
}};

// Runs at compile time and holds when row i carries the enumerator with the value i. With the last
// two rows swapped it would stop at i = 60, where it would find SiteName, which is 61.
constexpr bool InRecordOrder()
{
    for (std::size_t i = 0; i < kTable.size(); ++i) {
        if (static_cast<std::size_t>(kTable[i].id) != i)
            return false;
    }
    return true;
}
// Stops the build on a misplaced row; otherwise InfoOf would give one setting the name, type and
// default of another.
static_assert(InRecordOrder(), "the setting table must follow the order of SettingId");

}  // namespace

// Gives the table itself, not a copy, so callers can keep references to its rows.
const std::array<SettingInfo, kSettingCount>& SettingTable()
{
    return kTable;
}

// Takes constant time and checks no bounds, so id must be one of the enumerators.
// SettingId::TopWidth, for example, is 52 and gives the row at index 52.
const SettingInfo& InfoOf(SettingId id)
{
    return kTable[static_cast<std::size_t>(id)];
}

// Compares byte for byte, so case counts: "PageBg" is found and "pagebg" is not. Near misses are
// the business of NearestSettingName, which callers ask only after this gives nothing. An empty
// name matches no row.
std::optional<SettingId> FindSetting(std::string_view name)
{
    for (const SettingInfo& info : kTable) {
        if (info.name == name)
            return info.id;
    }
    return std::nullopt;
}

}  // namespace kelvora
