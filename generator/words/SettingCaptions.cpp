/*
 * Holds the table that says on which window page, in which group and under what words each setting
 * appears, and builds the names shown to the user from it. The table is constant, and its rows are
 * indexed by SettingId, a match that is checked at compile time. FieldCaption joins page, group
 * and label into one path, and AccessibleCaption takes that path and drops the page.
 * AccessibleDescription uses only the hints. The texts stay UTF-8 views until a name is built,
 * when Utf8 turns them into QString.
 */
#include "generator/words/SettingCaptions.h"

#include "generator/controls/Hints.h"
#include "generator/controls/Utf8.h"

#include <QStringList>

#include <array>

namespace kelvora {
namespace {

// The columns are id, page, group, group hint, label and own hint, in the order of
// SettingCaption's members. Rows must stand in SettingId order, because CaptionOf uses the id as
// an index. A row that belongs to no group, hint or label holds "" there, and the functions below
// test for that instead of a null. A '|' in a hint parts the short text from the long one, as in
// CalendarTodayBg.
constexpr std::array<SettingCaption, kSettingCount> kCaptions {{
    {SettingId::LeftBlockTitleBg, SettingPage::Colours, "Wygląd bloków - lewe", "", "Tło nagłówka:", ""},
    {SettingId::LeftBlockTextBg, SettingPage::Colours, "Wygląd bloków - lewe", "", "Tło treści:", ""},
    {SettingId::LeftBlockBorder, SettingPage::Colours, "Wygląd bloków - lewe", "", "Obramowanie:", ""},
    {SettingId::LeftBlockBorderColor, SettingPage::Colours, "Wygląd bloków - lewe", "", "", ""},
    {SettingId::RightBlockTitleBg, SettingPage::Colours, "Wygląd bloków - prawe", "", "Tło nagłówka:", ""},
    {SettingId::RightBlockTextBg, SettingPage::Colours, "Wygląd bloków - prawe", "", "Tło treści:", ""},
    {SettingId::MainBlockTitleBg, SettingPage::Colours, "Wygląd bloku maina", "", "Tło nagłówka:", ""},
    {SettingId::MainBlockTextBg, SettingPage::Colours, "Wygląd bloku maina", "", "Tło treści:", ""},
    {SettingId::NewsTitleBg, SettingPage::Colours, "Wygląd newsów", "", "Tło nagłówka:", ""},
    {SettingId::NewsTextBg, SettingPage::Colours, "Wygląd newsów", "", "Tło treści:", ""},
    {SettingId::NewsPosterBg, SettingPage::Colours, "Wygląd newsów", "", "", ""},
    {SettingId::PageBg, SettingPage::General, "Ciało dokumentu", "", "Tło wszystkich podstron:", ""},
    {SettingId::ScrollbarArrow, SettingPage::General, "Ciało dokumentu", "", "Arrow:", ""},
    {SettingId::ScrollbarHighlight, SettingPage::General, "Ciało dokumentu", "", "Highlight:", ""},
    {SettingId::ScrollbarFace, SettingPage::General, "Ciało dokumentu", "", "Face:", ""},
    {SettingId::ScrollbarShadow, SettingPage::General, "Ciało dokumentu", "", "Shadow:", ""},
    {SettingId::ScrollbarTrack, SettingPage::General, "Ciało dokumentu", "", "Track:", ""},
    {SettingId::Scrollbar3dLight, SettingPage::General, "Ciało dokumentu", "", "3d light:", ""},
    {SettingId::ScrollbarDarkShadow, SettingPage::General, "Ciało dokumentu", "", "Darkshadow:", ""},
    {SettingId::CalendarTitleText, SettingPage::General, "Kalendarz", "", "", "Kolor tekstu nagłówka kalendarza"},
    {SettingId::CalendarWeekdayBg, SettingPage::General, "Kalendarz", "", "", "Kolor tła naglówka z dniami tygodnia"},
    {SettingId::CalendarWeekdayText, SettingPage::General, "Kalendarz", "", "", "Kolor tekstu z dniami tygodnia"},
    {SettingId::CalendarTodayBg, SettingPage::General, "Kalendarz", "", "",
     "Kolor tła aktualnej daty|Tu zmień kolor tła aktualnej daty!"},
    {SettingId::CalendarTodayText, SettingPage::General, "Kalendarz", "", "",
     "Kolor tekstu aktualnej daty|Tu zmień kolor tekstu aktualnej daty"},
    {SettingId::CalendarDayText, SettingPage::General, "Kalendarz", "", "", "Kolor pozostałych dni"},
    {SettingId::PollInputBg, SettingPage::General, "Sonda", "", "Ustaw kolor otoczki dla inputów sondy:", ""},
    {SettingId::CommentHeadColor, SettingPage::General, "Kolory systemu", "", "nagłówek komantarza, działów artykułów",
     ""},
    {SettingId::CommentBodyColor, SettingPage::General, "Kolory systemu", "",
     "wnetrze i dolna czesc komentarza, działów artykułów", ""},
    {SettingId::CommentFootColor, SettingPage::General, "Kolory systemu", "", "koncówka komentarza, działów artykułów",
     ""},
    {SettingId::ListRowColor1, SettingPage::General, "Kolory systemu 2", "",
     "1 kolor listy (forum, panel admina, itp.)", ""},
    {SettingId::ListHeadColor, SettingPage::General, "Kolory systemu 2", "",
     "naglowek listy (opis kolumn na forum itp.)", ""},
    {SettingId::ListHeadTextColor, SettingPage::General, "Kolory systemu 2", "", "kolor czcionki naglowkow listy", ""},
    {SettingId::ListRowColor2, SettingPage::General, "Kolory systemu 2", "",
     "2 kolor listy (forum, panel admina, itp.)", ""},
    {SettingId::SmallCaptionColor, SettingPage::General, "Kolory systemu 2", "",
     "kolor drobnych podpisow np. w katalogu stron", ""},
    {SettingId::Uni1Text, SettingPage::Fonts, "uni1", "Wykorzystaywana w sondzie i stopce", "Kolor tekstu:", ""},
    {SettingId::Uni2Text, SettingPage::Fonts, "uni2", "Wykorzystaywana w sondzie i stopce", "Kolor tekstu:", ""},
    {SettingId::TitleText, SettingPage::Fonts, "title", "Wykorzystywana w tytulach... nagłówkach bloków, newsów, maina",
     "Kolor tekstu:", ""},
    {SettingId::MenuText, SettingPage::Fonts, "menu", "", "Kolor tekstu:", ""},
    {SettingId::OText, SettingPage::Fonts, "o", "", "Kolor tekstu:", ""},
    {SettingId::BlockText, SettingPage::Fonts, "block", "Wykorzystywana w treści bloku menu", "Kolor tekstu:", ""},
    {SettingId::LinkText, SettingPage::Fonts, "hiperłacza", "", "Normalne:", ""},
    {SettingId::LinkHoverText, SettingPage::Fonts, "hiperłacza", "", "Najazd:", ""},
    {SettingId::LinkVisitedText, SettingPage::Fonts, "hiperłacza", "", "Odwiedzone:", ""},
    {SettingId::IndexBodyText, SettingPage::Fonts, "text index.php", "", "", ""},
    {SettingId::NormalBodyText, SettingPage::Fonts, "text normal.php", "", "", ""},
    {SettingId::NoMenuBodyText, SettingPage::Fonts, "text no_menu.php", "", "", ""},
    {SettingId::TextAreaText, SettingPage::FormObjects, "TextArea", "", "Kolor tekstu:", ""},
    {SettingId::TextAreaBg, SettingPage::FormObjects, "TextArea", "", "Kolor wnętrza", ""},
    {SettingId::TextAreaBorder, SettingPage::FormObjects, "TextArea", "", "Kolor obramowania:", ""},
    {SettingId::InputText, SettingPage::FormObjects, "Input", "", "Kolor tekstu:", ""},
    {SettingId::InputBg, SettingPage::FormObjects, "Input", "", "Kolor wnętrza:", ""},
    {SettingId::InputBorder, SettingPage::FormObjects, "Input", "", "Kolor obramowania:", ""},
    {SettingId::TopWidth, SettingPage::Widths, "Szerokość TOPu", "", "", ""},
    {SettingId::TopWidthPercent, SettingPage::Widths, "Szerokość TOPu", "", "%", ""},
    {SettingId::IndexWidth, SettingPage::Widths, "Szerokość index.php", "", "", ""},
    {SettingId::IndexWidthPercent, SettingPage::Widths, "Szerokość index.php", "", "%", ""},
    {SettingId::NormalWidth, SettingPage::Widths, "Szerokość normal.php", "", "", ""},
    {SettingId::NormalWidthPercent, SettingPage::Widths, "Szerokość normal.php", "", "%", ""},
    {SettingId::NoMenuWidth, SettingPage::Widths, "Szerokość no_menu.php", "", "", ""},
    {SettingId::NoMenuWidthPercent, SettingPage::Widths, "Szerokość no_menu.php", "", "%", ""},
    {SettingId::SkinName, SettingPage::Generation, "", "", "Wpisz nazwę skina:", "Nazwa skina"},
    {SettingId::SiteName, SettingPage::Generation, "", "", "Nazwa strony (do nagłówka):", ""},
}};

// Runs at compile time only, so a wrong order stops the build and costs nothing at run time. It
// also catches a missing row: the array has kSettingCount elements, so a forgotten one leaves a
// zeroed element at the end, whose id 0 differs from its index.
constexpr bool InRecordOrder()
{
    for (std::size_t i = 0; i < kCaptions.size(); ++i) {
        // Swapping the rows of PageBg and ScrollbarArrow, for example, would fail here at the
        // first of the two.
        if (static_cast<std::size_t>(kCaptions[i].id) != i)
            return false;
    }
    return true;
}
static_assert(InRecordOrder(), "the captions must follow the order of SettingId");

// The short part of a hint: what a tooltip shows.
std::string_view ShortHint(std::string_view hint)
{
    // A hint without '|' makes find return npos, and substr then yields the whole hint. "Kolor
    // pozostałych dni" therefore comes back unchanged, while CalendarTodayBg's hint ends before
    // "Tu zmień". The result is a view into the argument and copies nothing.
    return hint.substr(0, hint.find('|'));
}

// The two colour fields of "Kolory" that have no label of their own, by what stands beside them.
QString FieldWithoutCaption(SettingId id)
{
    if (id == SettingId::LeftBlockBorderColor)
        return QStringLiteral("kolor obramowania");
    if (id == SettingId::NewsPosterBg)
        return QStringLiteral("pasek „Dodał: admin”");
    // Other fields without label or hint, such as TopWidth or IndexBodyText, get an empty string,
    // and FieldCaption then ends their path at the group, which is enough to name them.
    return {};
}

}  // namespace

// The returned views point at string literals, so they stay valid for the whole run of the
// program.
std::string_view PageCaption(SettingPage page)
{
    // There is no default case, so a compiler that warns about unhandled enumerators can point
    // here when a page is added. A value outside the enum gives an empty view.
    switch (page) {
    case SettingPage::Colours:
        return "Kolory";
    case SettingPage::General:
        return "Ogólne";
    case SettingPage::Fonts:
        return "Czcionki";
    case SettingPage::FormObjects:
        return "Form Objects";
    case SettingPage::Widths:
        return "Szerokość";
    case SettingPage::Generation:
        return "Generowanie Skina";
    }
    return {};
}

// Gives a reference into the constant table, so callers may keep it, and its views, as long as
// they like.
const SettingCaption& CaptionOf(SettingId id)
{
    // The index is not checked at run time. The static_assert guarantees that row and id agree,
    // but the id itself must be a real setting, below kSettingCount.
    return kCaptions[static_cast<std::size_t>(id)];
}

QString AccessibleCaption(SettingId id)
{
    const SettingCaption& caption = CaptionOf(id);
    // The "%" box is handled first, since its sign alone says little when read aloud. The group is
    // named directly here, so a percent row needs a group: TopWidthPercent becomes "Szerokość
    // TOPu: w procentach".
    if (caption.label == "%")
        return Utf8(caption.group) + QStringLiteral(": w procentach");
    // Section 1 onwards is all that follows the first separator, which cuts off the page. SkinName
    // has no group, so "Generowanie Skina › Wpisz nazwę skina" becomes "Wpisz nazwę skina". The
    // separator must be the same string that FieldCaption joins with.
    QString within = FieldCaption(id).section(QStringLiteral(" › "), 1);
    // A path made of the page alone leaves nothing after the cut, so the full caption is used
    // rather than an empty name.
    return within.isEmpty() ? FieldCaption(id) : within;
}

QString AccessibleDescription(SettingId id)
{
    const SettingCaption& caption = CaptionOf(id);
    // The field's own hint wins over the group's. Uni1Text has none of its own and so takes the
    // one stored on "uni1".
    const std::string_view hint = caption.hint.empty() ? caption.groupHint : caption.hint;
    return hint.empty() ? QString() : LongHint(Utf8(hint));
}

QString FieldCaption(SettingId id)
{
    const SettingCaption& caption = CaptionOf(id);
    // The page always comes first, which AccessibleCaption relies on when it removes it.
    QStringList parts {Utf8(PageCaption(caption.page))};
    if (!caption.group.empty())
        parts << Utf8(caption.group);
    // A field without a label is named by the short part of its hint, so CalendarDayText ends in
    // "Kolor pozostałych dni".
    QString label = Utf8(caption.label.empty() ? ShortHint(caption.hint) : caption.label);
    // The colon belongs beside a field, not inside a path. Some labels have none, such as
    // TextAreaBg's "Kolor wnętrza", so it is removed only where present.
    if (label.endsWith(u':'))
        label.chop(1);
    if (label == QStringLiteral("%"))
        label = QStringLiteral("pole „%”");
    // A field with neither label nor hint is told by the label of its neighbour or its kind.
    if (label.isEmpty())
        label = FieldWithoutCaption(id);
    // An empty label is left out so that the path does not end in a dangling separator: TopWidth
    // gives "Szerokość › Szerokość TOPu".
    if (!label.isEmpty())
        parts << label;
    return parts.join(QStringLiteral(" › "));
}

}  // namespace kelvora
