/*
 * Rates the text colours of a skin against the backgrounds they are drawn on. A fixed table pairs
 * the settings and gives the size of the text. CheckSkin first reads the colour settings into an
 * array indexed by setting id, collecting warnings on the way, then walks the table and takes the
 * colours from that array, so the reading has to come first. A pair whose two colours did not both
 * read stays in the report as not rated. The rated pairs point into the table instead of copying
 * its entries.
 */
#include "check/SkinCheck.h"

#include "check/Contrast.h"
#include "check/CssColour.h"

#include <array>

namespace kelvora {
namespace {

using S = SettingId;

// Derived from the documents: which class or element prints text where, which background
// lies under it there and how large it is drawn. A block may stand in either column, so
// what a block holds is paired with both block backgrounds.
constexpr std::array kPairs = {
    // Left and right blocks: their titles, and what the portal puts into blocks (menus,
    // the calendar, the poll).
    ContrastPair {S::TitleText, S::LeftBlockTitleBg, "tytuł lewego bloku", 11, true},
    ContrastPair {S::BlockText, S::LeftBlockTextBg, "treść lewego bloku", 11, false},
    ContrastPair {S::MenuText, S::LeftBlockTextBg, "menu w lewym bloku", 11, false},
    ContrastPair {S::Uni1Text, S::LeftBlockTextBg, "sonda w lewym bloku", 11, false},
    ContrastPair {S::Uni2Text, S::LeftBlockTextBg, "sonda w lewym bloku", 11, false},
    ContrastPair {S::OText, S::LeftBlockTextBg, "wyniki sondy w lewym bloku", 11, true},
    ContrastPair {S::CalendarTitleText, S::LeftBlockTextBg, "miesiąc kalendarza w lewym bloku", 16, true},
    ContrastPair {S::CalendarDayText, S::LeftBlockTextBg, "dni kalendarza w lewym bloku", 10, false},
    ContrastPair {S::LinkText, S::LeftBlockTextBg, "odnośniki w lewym bloku", 11, false},
    ContrastPair {S::LinkHoverText, S::LeftBlockTextBg, "odnośniki w lewym bloku (najazd)", 11, false},
    ContrastPair {S::LinkVisitedText, S::LeftBlockTextBg, "odnośniki w lewym bloku (odwiedzone)", 11, false},
    ContrastPair {S::TitleText, S::RightBlockTitleBg, "tytuł prawego bloku", 11, true},
    ContrastPair {S::BlockText, S::RightBlockTextBg, "treść prawego bloku", 11, false},
    ContrastPair {S::MenuText, S::RightBlockTextBg, "menu w prawym bloku", 11, false},
    ContrastPair {S::Uni1Text, S::RightBlockTextBg, "sonda w prawym bloku", 11, false},
    ContrastPair {S::Uni2Text, S::RightBlockTextBg, "sonda w prawym bloku", 11, false},
    ContrastPair {S::OText, S::RightBlockTextBg, "wyniki sondy w prawym bloku", 11, true},
    ContrastPair {S::CalendarTitleText, S::RightBlockTextBg, "miesiąc kalendarza w prawym bloku", 16, true},
    ContrastPair {S::CalendarDayText, S::RightBlockTextBg, "dni kalendarza w prawym bloku", 10, false},
    ContrastPair {S::LinkText, S::RightBlockTextBg, "odnośniki w prawym bloku", 11, false},
    ContrastPair {S::LinkHoverText, S::RightBlockTextBg, "odnośniki w prawym bloku (najazd)", 11, false},
    ContrastPair {S::LinkVisitedText, S::RightBlockTextBg, "odnośniki w prawym bloku (odwiedzone)", 11, false},
    // The calendar's own cells.
    ContrastPair {S::CalendarWeekdayText, S::CalendarWeekdayBg, "dni tygodnia w kalendarzu", 10, true},
    ContrastPair {S::CalendarTodayText, S::CalendarTodayBg, "dzisiejsza data w kalendarzu", 10, true},
    // The main box (main_* and mn_*), with each layout's body text.
    ContrastPair {S::TitleText, S::MainBlockTitleBg, "tytuł bloku maina", 11, true},
    ContrastPair {S::IndexBodyText, S::MainBlockTextBg, "tekst bloku maina na index.php", 11, false},
    ContrastPair {S::NormalBodyText, S::MainBlockTextBg, "tekst bloku maina na normal.php", 12, false},
    ContrastPair {S::NoMenuBodyText, S::MainBlockTextBg, "tekst bloku maina na no_menu.php", 12, false},
    ContrastPair {S::SmallCaptionColor, S::MainBlockTextBg, "drobne podpisy w bloku maina", 10, false},
    ContrastPair {S::LinkText, S::MainBlockTextBg, "odnośniki w bloku maina", 11, false},
    ContrastPair {S::LinkHoverText, S::MainBlockTextBg, "odnośniki w bloku maina (najazd)", 11, false},
    ContrastPair {S::LinkVisitedText, S::MainBlockTextBg, "odnośniki w bloku maina (odwiedzone)", 11, false},
    // News items: title, text, and the poster bar with its links ("dodał:" is font size 1).
    ContrastPair {S::TitleText, S::NewsTitleBg, "tytuł newsa", 11, true},
    ContrastPair {S::IndexBodyText, S::NewsTextBg, "tekst newsa na index.php", 11, false},
    ContrastPair {S::NormalBodyText, S::NewsTextBg, "tekst newsa na normal.php", 12, false},
    ContrastPair {S::NoMenuBodyText, S::NewsTextBg, "tekst newsa na no_menu.php", 12, false},
    ContrastPair {S::LinkText, S::NewsTextBg, "odnośnik „więcej” newsa", 11, false},
    ContrastPair {S::LinkHoverText, S::NewsTextBg, "odnośnik „więcej” newsa (najazd)", 11, false},
    ContrastPair {S::LinkVisitedText, S::NewsTextBg, "odnośnik „więcej” newsa (odwiedzone)", 11, false},
    ContrastPair {S::TitleText, S::NewsPosterBg, "pasek „dodał:” newsa", 10, false},
    ContrastPair {S::LinkText, S::NewsPosterBg, "odnośniki na pasku newsa", 11, false},
    ContrastPair {S::LinkHoverText, S::NewsPosterBg, "odnośniki na pasku newsa (najazd)", 11, false},
    ContrastPair {S::LinkVisitedText, S::NewsPosterBg, "odnośniki na pasku newsa (odwiedzone)", 11, false},
    // Articles and list entries (art_theme, list_body_open) print class "title" text on the
    // comment colours of $color[1] and $color[4].
    ContrastPair {S::TitleText, S::CommentHeadColor, "tytuł artykułu i elementu listy", 11, true},
    ContrastPair {S::TitleText, S::CommentBodyColor, "treść artykułu i elementu listy", 11, false},
    ContrastPair {S::LinkText, S::CommentBodyColor, "odnośniki artykułu", 11, false},
    ContrastPair {S::LinkHoverText, S::CommentBodyColor, "odnośniki artykułu (najazd)", 11, false},
    ContrastPair {S::LinkVisitedText, S::CommentBodyColor, "odnośniki artykułu (odwiedzone)", 11, false},
    // The portal's lists (forum, administration panel): a head, then rows of body text and
    // links on the two row colours by turns.
    ContrastPair {S::ListHeadTextColor, S::ListHeadColor, "nagłówek listy", 11, false},
    ContrastPair {S::IndexBodyText, S::ListRowColor1, "nieparzyste wiersze listy na index.php", 11, false},
    ContrastPair {S::NormalBodyText, S::ListRowColor1, "nieparzyste wiersze listy na normal.php", 12, false},
    ContrastPair {S::NoMenuBodyText, S::ListRowColor1, "nieparzyste wiersze listy na no_menu.php", 12, false},
    ContrastPair {S::LinkText, S::ListRowColor1, "odnośniki w wierszach listy (nieparzyste)", 11, false},
    ContrastPair {S::LinkHoverText, S::ListRowColor1, "odnośniki w wierszach listy (nieparzyste) (najazd)", 11, false},
    ContrastPair {S::LinkVisitedText, S::ListRowColor1, "odnośniki w wierszach listy (nieparzyste) (odwiedzone)", 11,
                  false},
    ContrastPair {S::IndexBodyText, S::ListRowColor2, "parzyste wiersze listy na index.php", 11, false},
    ContrastPair {S::NormalBodyText, S::ListRowColor2, "parzyste wiersze listy na normal.php", 12, false},
    ContrastPair {S::NoMenuBodyText, S::ListRowColor2, "parzyste wiersze listy na no_menu.php", 12, false},
    ContrastPair {S::LinkText, S::ListRowColor2, "odnośniki w wierszach listy (parzyste)", 11, false},
    ContrastPair {S::LinkHoverText, S::ListRowColor2, "odnośniki w wierszach listy (parzyste) (najazd)", 11, false},
    ContrastPair {S::LinkVisitedText, S::ListRowColor2, "odnośniki w wierszach listy (parzyste) (odwiedzone)", 11,
                  false},
    // The page itself: the site's name in the header (30 px bold) and the footer (11 px).
    ContrastPair {S::TitleText, S::PageBg, "stopka (index.php, normal.php)", 11, false},
    ContrastPair {S::Uni2Text, S::PageBg, "stopka", 11, false},
    ContrastPair {S::LinkText, S::PageBg, "nazwa strony w nagłówku, odnośnik w stopce", 11, false},
    ContrastPair {S::LinkHoverText, S::PageBg, "nazwa strony w nagłówku, odnośnik w stopce (najazd)", 11, false},
    ContrastPair {S::LinkVisitedText, S::PageBg, "nazwa strony w nagłówku, odnośnik w stopce (odwiedzone)", 11, false},
    // Form fields.
    ContrastPair {S::TextAreaText, S::TextAreaBg, "pole tekstowe (textarea)", 11, false},
    ContrastPair {S::InputText, S::InputBg, "pola formularzy (input)", 11, false},
};

// One place for each setting id, filled only for settings of the colour type. A place is empty
// when the setting is of another type or its value did not read, and a pair that needs it is then
// not rated. The id itself is the index, so ids have to stay below kSettingCount.
struct ReadColours {
    std::array<std::optional<RgbColour>, kSettingCount> colours;
};

}  // namespace

double ContrastPair::Minimum(ContrastLevel level) const
{
    // Size and weight choose the row, the level the column. The month of the calendar, 16 px bold,
    // stays under 18.66 px and so needs 4.5 at AA and 7 at AAA. No entry of kPairs is larger than
    // that, so at present each one is held to the minimum for normal text.
    return Large() ? LargeTextMinimum(level) : NormalTextMinimum(level);
}

std::span<const ContrastPair> ContrastPairs()
{
    // The span looks at the constant table itself, so it and pointers to its entries stay valid
    // for the whole run. RatedPair relies on this.
    return kPairs;
}

std::string_view WarningKindText(WarningKind kind)
{
    // These words also go into the JSON output as the kind of a warning, so a change here changes
    // what programs reading that output find. The empty text after the switch is reached only by a
    // value that is none of the enumerators.
    switch (kind) {
    case WarningKind::NotAColour:
        return "not a colour";
    case WarningKind::Unsafe:
        return "unsafe";
    }
    return "";
}

bool CheckReport::Clean() const
{
    // One warning is enough, even if every pair passes.
    if (!warnings.empty())
        return false;
    for (const RatedPair& rated : pairs) {
        // Compares with Pass and not with Fail, so a pair that could not be rated also gives
        // false. The result can therefore be false while Failures() is empty. A report without
        // pairs and warnings gives true.
        if (rated.verdict != PairVerdict::Pass)
            return false;
    }
    return true;
}

std::vector<RatedPair> CheckReport::Failures() const
{
    // Holds copies in the order of the table, without the pairs that were not rated. Their pair
    // pointers lead to the table and not into this report, so the list may outlive the report.
    std::vector<RatedPair> failures;
    for (const RatedPair& rated : pairs) {
        if (rated.verdict == PairVerdict::Fail)
            failures.push_back(rated);
    }
    return failures;
}

CheckReport CheckSkin(const SkinSettings& settings, ContrastLevel level)
{
    CheckReport report;
    report.level = level;
    ReadColours read;
    for (const SettingInfo& info : SettingTable()) {
        // Settings of other types are neither read as a colour nor searched for unsafe characters.
        if (info.type != SettingType::Colour)
            continue;
        const std::string& value = settings.Text(info.id);
        // Stored even when empty, since the second loop tells from this place whether the pair can
        // be rated.
        read.colours[static_cast<std::size_t>(info.id)] = ReadCssColour(value);
        if (!read.colours[static_cast<std::size_t>(info.id)])
            report.warnings.push_back({WarningKind::NotAColour, info.id, value});
        // Tested apart from the reading, so one value can give two warnings: "red;" matches no
        // name and holds a semicolon, and is reported first as no colour, then as unsafe. No form
        // ReadCssColour takes contains one of these characters, so an unsafe value gets both.
        if (CouldBreakOut(value))
            report.warnings.push_back({WarningKind::Unsafe, info.id, value});
    }
    // Each entry of the table adds exactly one rated pair below, in table order, whether it could
    // be rated or not.
    report.pairs.reserve(kPairs.size());
    for (const ContrastPair& pair : kPairs) {
        const std::optional<RgbColour>& text = read.colours[static_cast<std::size_t>(pair.text)];
        const std::optional<RgbColour>& background = read.colours[static_cast<std::size_t>(pair.background)];
        // One unreadable value takes along every pair it stands in: without TitleText, eight pairs
        // are not rated. The colours must not be dereferenced before this test.
        if (!text || !background) {
            report.pairs.push_back({&pair, std::nullopt, PairVerdict::NotRated});
            continue;
        }
        const double ratio = ContrastRatio(*text, *background);
        // The unrounded ratio is compared, and one equal to the minimum passes. A ratio of 4.4996
        // therefore fails at 4.5, although rounded to two decimals it shows as 4.50.
        report.pairs.push_back({&pair, ratio, ratio < pair.Minimum(level) ? PairVerdict::Fail : PairVerdict::Pass});
    }
    return report;
}

}  // namespace kelvora
