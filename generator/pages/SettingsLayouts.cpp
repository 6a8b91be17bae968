// The layout tables of the settings pages: each group's place, its fields and what it shows.
#include "generator/pages/SettingsLayouts.h"

#include "generator/words/SettingCaptions.h"

#include <stdexcept>

namespace kelvora {
namespace {

using Id = SettingId;

// Page "Kolory": the four block groups laid out like a portal page.
SettingsPageLayout ColoursLayout()
{
    // Group rectangles are in page coordinates, field places in those of their group. The columns
    // are 8 apart: the left one ends at 8 + 185 = 193, the centre runs from 201 to 666 and the
    // right one starts at 674. The left and centre columns' fields leave room at their right for
    // the pick buttons.
    return {{
        {{8, 8, 185, 265},
         {{Id::LeftBlockTitleBg, 8, 34, 140},
          {Id::LeftBlockTextBg, 8, 76, 140},
          {Id::LeftBlockBorder, 8, 118, 73},
          {Id::LeftBlockBorderColor, 85, 118, 49}},
         GroupSample::LeftBlocks},
        {{201, 8, 465, 161}, {{Id::MainBlockTitleBg, 8, 34, 112}, {Id::MainBlockTextBg, 160, 34, 112}},
         GroupSample::MainBlock},
        {{201, 176, 465, 217},
         {{Id::NewsTitleBg, 8, 34, 112}, {Id::NewsTextBg, 160, 34, 112}, {Id::NewsPosterBg, 8, 186, 112}},
         GroupSample::News},
        {{674, 8, 185, 265}, {{Id::RightBlockTitleBg, 8, 34, 140}, {Id::RightBlockTextBg, 8, 76, 140}},
         GroupSample::RightBlocks},
    }};
}

// Page "Ogólne".
SettingsPageLayout GeneralLayout()
{
    // The rows start below the scroll bar picture, which AddScrollbarPicture puts at 76: with its
    // height of 205 it ends at 281. The seventh row stands at 288 + 6 * 23 = 426, inside the
    // group's height of 457.
    constexpr int rowsTop = 288;
    constexpr int rowStep = 23;
    const auto scrollbarRow = [](SettingId id, int row) {
        // The 8 is where the label starts; MakeField shifts the field itself by the label's width
        // of 80. It then runs from 88 to 241 in a group 249 wide.
        return FieldPlace {id, 8, rowsTop + row * rowStep, 153, LabelPlace::Left, 80};
    };
    // The heights 88 and 110 of the two "today" fields hold only until AddCalendarSample moves
    // them beside the "16" of the day block. Groups that name no sample show their fields alone.
    return {{
        {{8, 8, 249, 457},
         {{Id::PageBg, 8, 34, 225},
          scrollbarRow(Id::ScrollbarArrow, 0),
          scrollbarRow(Id::ScrollbarHighlight, 1),
          scrollbarRow(Id::ScrollbarFace, 2),
          scrollbarRow(Id::ScrollbarShadow, 3),
          scrollbarRow(Id::ScrollbarTrack, 4),
          scrollbarRow(Id::Scrollbar3dLight, 5),
          scrollbarRow(Id::ScrollbarDarkShadow, 6)},
         GroupSample::DocumentBody},
        {{264, 8, 313, 169},
         {{Id::CalendarTitleText, 150, 20, 76},
          {Id::CalendarWeekdayBg, 150, 44, 76},
          {Id::CalendarWeekdayText, 229, 44, 76},
          {Id::CalendarTodayBg, 150, 88, 76},
          {Id::CalendarTodayText, 150, 110, 76},
          {Id::CalendarDayText, 8, 140, 99}},
         GroupSample::Calendar},
        {{264, 183, 313, 65}, {{Id::PollInputBg, 8, 36, 185}}},
        {{264, 254, 313, 137},
         {{Id::CommentHeadColor, 8, 36, 185}, {Id::CommentBodyColor, 8, 74, 185}, {Id::CommentFootColor, 8, 112, 185}}},
        {{584, 8, 241, 385},
         {{Id::ListRowColor1, 8, 34, 185},
          {Id::ListHeadColor, 8, 78, 185},
          {Id::ListHeadTextColor, 8, 122, 185},
          {Id::ListRowColor2, 8, 166, 185},
          {Id::SmallCaptionColor, 8, 210, 185}}},
    }};
}

// Page "Czcionki": three columns of groups 185 by 105.
QRect FontGroupAt(int column, int row)
{
    // The steps leave 8 between columns (193 - 185) and 6 between rows (111 - 105). Column 1, row
    // 2 gives 201, 230.
    return {8 + column * 193, 8 + row * 111, 185, 105};
}

GroupPlace FontGroup(int column, int row, SettingId id)
{
    // The same test as in MakeField, which makes no label for an empty caption; a field with a
    // label stands 4 lower.
    const bool labelled = !CaptionOf(id).label.empty();
    return {FontGroupAt(column, row), {{id, 8, labelled ? 38 : 34, 169}}};
}

SettingsPageLayout FontsLayout()
{
    // The group of the three link fields is written out because FontGroup places a single field.
    // Its fields start at 8 + 74 = 82 and end at 177, the same right edge as the fields of the
    // other groups, 8 + 169.
    return {{
        FontGroup(0, 0, Id::Uni1Text),
        FontGroup(0, 1, Id::Uni2Text),
        FontGroup(0, 2, Id::TitleText),
        FontGroup(0, 3, Id::MenuText),
        FontGroup(1, 0, Id::OText),
        FontGroup(1, 1, Id::BlockText),
        {FontGroupAt(1, 2),
         {{Id::LinkText, 8, 22, 95, LabelPlace::Left, 74},
          {Id::LinkHoverText, 8, 48, 95, LabelPlace::Left, 74},
          {Id::LinkVisitedText, 8, 74, 95, LabelPlace::Left, 74}}},
        FontGroup(1, 3, Id::IndexBodyText),
        FontGroup(2, 0, Id::NormalBodyText),
        FontGroup(2, 1, Id::NoMenuBodyText),
    }};
}

// Page "Form Objects".
SettingsPageLayout FormObjectsLayout()
{
    // The loose text belongs to the page, not to a group, and stands where a third column would
    // start: 233 + 233 + 8 = 474.
    return {{
                {{8, 8, 217, 457},
                 {{Id::TextAreaText, 8, 34, 201}, {Id::TextAreaBg, 8, 76, 201}, {Id::TextAreaBorder, 8, 118, 201}},
                 GroupSample::TextArea},
                {{233, 8, 233, 457},
                 {{Id::InputText, 8, 34, 217}, {Id::InputBg, 8, 76, 217}, {Id::InputBorder, 8, 118, 217}},
                 GroupSample::Input},
            },
            {{"Selecta sobie darowałem...", {474, 16}}}};
}

// Page "Szerokość": a number field with its "%" box in each group.
GroupPlace WidthGroup(QPoint at, SettingId width, SettingId percent)
{
    // The number field ends at 129 and the check box runs from 136 to 169. Both stand above the
    // note, which AddWidthNote starts at 56. The width comes first because the first field's
    // caption gives the group its title.
    return {{at, QSize(185, 137)}, {{width, 8, 24, 121}, {percent, 136, 25, 33}}, GroupSample::WidthNote};
}

SettingsPageLayout WidthsLayout()
{
    // Gaps are 6 both ways: 8 + 137 + 6 = 151 for the second row, 8 + 185 + 6 = 199 for the second
    // column.
    return {{
        WidthGroup({8, 8}, Id::TopWidth, Id::TopWidthPercent),
        WidthGroup({8, 151}, Id::IndexWidth, Id::IndexWidthPercent),
        WidthGroup({8, 294}, Id::NoMenuWidth, Id::NoMenuWidthPercent),
        WidthGroup({199, 8}, Id::NormalWidth, Id::NormalWidthPercent),
    }};
}

}  // namespace

const SettingsPageLayout& SettingsLayoutOf(SettingPage page)
{
    // The first call builds all five tables, whichever page it asks for. They are not built again,
    // and the references handed out stay valid until the program ends.
    static const SettingsPageLayout colours = ColoursLayout();
    static const SettingsPageLayout general = GeneralLayout();
    static const SettingsPageLayout fonts = FontsLayout();
    static const SettingsPageLayout formObjects = FormObjectsLayout();
    static const SettingsPageLayout widths = WidthsLayout();
    switch (page) {
    case SettingPage::Colours:
        return colours;
    case SettingPage::General:
        return general;
    case SettingPage::Fonts:
        return fonts;
    case SettingPage::FormObjects:
        return formObjects;
    case SettingPage::Widths:
        return widths;
    // This page has no table here; its name fields come from NameFieldPlaces. It shares the
    // exception below with values outside the enumeration, and without a default label a compiler
    // can warn of a page added later but not handled.
    case SettingPage::Generation:
        break;
    }
    throw std::logic_error("no settings layout for the page");
}

const std::vector<FieldPlace>& NameFieldPlaces()
{
    // The step of 42 is that of the stacked fields on "Kolory" (34, 76, 118).
    static const std::vector<FieldPlace> places {{Id::SkinName, 8, 24, 473}, {Id::SiteName, 8, 66, 473}};
    return places;
}

}  // namespace kelvora
