#include "settings/SettingTable.h"

namespace kelvora {
namespace {

constexpr std::array<SettingInfo, kSettingCount> kTable {{
    {SettingId::LeftBlockTitleBg, "LeftBlockTitleBg", SettingType::Colour, "#FFFFFF", SettingPage::Colours,
     "Wygląd bloków - lewe", "", "Tło nagłówka:", ""},
    {SettingId::LeftBlockTextBg, "LeftBlockTextBg", SettingType::Colour, "#FFFFFF", SettingPage::Colours,
     "Wygląd bloków - lewe", "", "Tło treści:", ""},
    {SettingId::LeftBlockBorder, "LeftBlockBorder", SettingType::Integer, "0", SettingPage::Colours,
     "Wygląd bloków - lewe", "", "Obramowanie:", ""},
    {SettingId::LeftBlockBorderColor, "LeftBlockBorderColor", SettingType::Colour, "#000000", SettingPage::Colours,
     "Wygląd bloków - lewe", "", "", ""},
    {SettingId::RightBlockTitleBg, "RightBlockTitleBg", SettingType::Colour, "#FFFFFF", SettingPage::Colours,
     "Wygląd bloków - prawe", "", "Tło nagłówka:", ""},
    {SettingId::RightBlockTextBg, "RightBlockTextBg", SettingType::Colour, "#FFFFFF", SettingPage::Colours,
     "Wygląd bloków - prawe", "", "Tło treści:", ""},
    {SettingId::MainBlockTitleBg, "MainBlockTitleBg", SettingType::Colour, "#FFFFFF", SettingPage::Colours,
     "Wygląd bloku maina", "", "Tło nagłówka:", ""},
    {SettingId::MainBlockTextBg, "MainBlockTextBg", SettingType::Colour, "#FFFFFF", SettingPage::Colours,
     "Wygląd bloku maina", "", "Tło treści:", ""},
    {SettingId::NewsTitleBg, "NewsTitleBg", SettingType::Colour, "#FFFFFF", SettingPage::Colours, "Wygląd newsów", "",
     "Tło nagłówka:", ""},
    {SettingId::NewsTextBg, "NewsTextBg", SettingType::Colour, "#FFFFFF", SettingPage::Colours, "Wygląd newsów", "",
     "Tło treści:", ""},
    {SettingId::NewsPosterBg, "NewsPosterBg", SettingType::Colour, "#FFFFFF", SettingPage::Colours, "Wygląd newsów", "",
     "", ""},
    {SettingId::PageBg, "PageBg", SettingType::Colour, "#FFFFFF", SettingPage::General, "Ciało dokumentu", "",
     "Tło wszystkich podstron:", ""},
    {SettingId::ScrollbarArrow, "ScrollbarArrow", SettingType::Colour, "#FFFFFF", SettingPage::General,
     "Ciało dokumentu", "", "Arrow:", ""},
    {SettingId::ScrollbarHighlight, "ScrollbarHighlight", SettingType::Colour, "#FFFFFF", SettingPage::General,
     "Ciało dokumentu", "", "Highlight:", ""},
    {SettingId::ScrollbarFace, "ScrollbarFace", SettingType::Colour, "#FFFFFF", SettingPage::General, "Ciało dokumentu",
     "", "Face:", ""},
    {SettingId::ScrollbarShadow, "ScrollbarShadow", SettingType::Colour, "#FFFFFF", SettingPage::General,
     "Ciało dokumentu", "", "Shadow:", ""},
    {SettingId::ScrollbarTrack, "ScrollbarTrack", SettingType::Colour, "#FFFFFF", SettingPage::General,
     "Ciało dokumentu", "", "Track:", ""},
    {SettingId::Scrollbar3dLight, "Scrollbar3dLight", SettingType::Colour, "#FFFFFF", SettingPage::General,
     "Ciało dokumentu", "", "3d light:", ""},
    {SettingId::ScrollbarDarkShadow, "ScrollbarDarkShadow", SettingType::Colour, "#FFFFFF", SettingPage::General,
     "Ciało dokumentu", "", "Darkshadow:", ""},
    {SettingId::CalendarTitleText, "CalendarTitleText", SettingType::Colour, "#000000", SettingPage::General,
     "Kalendarz", "", "", "Kolor tekstu nagłówka kalendarza"},
    {SettingId::CalendarWeekdayBg, "CalendarWeekdayBg", SettingType::Colour, "#000000", SettingPage::General,
     "Kalendarz", "", "", "Kolor tła naglówka z dniami tygodnia"},
    {SettingId::CalendarWeekdayText, "CalendarWeekdayText", SettingType::Colour, "#FFFFFF", SettingPage::General,
     "Kalendarz", "", "", "Kolor tekstu z dniami tygodnia"},
    {SettingId::CalendarTodayBg, "CalendarTodayBg", SettingType::Colour, "#000000", SettingPage::General, "Kalendarz",
     "", "", "Kolor tła aktualnej daty|Tu zmień kolor tła aktualnej daty!"},
    {SettingId::CalendarTodayText, "CalendarTodayText", SettingType::Colour, "#FFFFFF", SettingPage::General,
     "Kalendarz", "", "", "Kolor tekstu aktualnej daty|Tu zmień kolor tekstu aktualnej daty"},
    {SettingId::CalendarDayText, "CalendarDayText", SettingType::Colour, "#000000", SettingPage::General, "Kalendarz",
     "", "", "Kolor pozostałych dni"},
    {SettingId::PollInputBg, "PollInputBg", SettingType::Colour, "#FFFFFF", SettingPage::General, "Sonda", "",
     "Ustaw kolor otoczki dla inputów sondy:", ""},
    {SettingId::CommentHeadColor, "CommentHeadColor", SettingType::Colour, "#000000", SettingPage::General,
     "Kolory systemu", "", "nagłówek komantarza, działów artykułów", ""},
    {SettingId::CommentBodyColor, "CommentBodyColor", SettingType::Colour, "#000000", SettingPage::General,
     "Kolory systemu", "", "wnetrze i dolna czesc komentarza, działów artykułów", ""},
    {SettingId::CommentFootColor, "CommentFootColor", SettingType::Colour, "#000000", SettingPage::General,
     "Kolory systemu", "", "koncówka komentarza, działów artykułów", ""},
    {SettingId::ListRowColor1, "ListRowColor1", SettingType::Colour, "#000000", SettingPage::General,
     "Kolory systemu 2", "", "1 kolor listy (forum, panel admina, itp.)", ""},
    {SettingId::ListHeadColor, "ListHeadColor", SettingType::Colour, "#000000", SettingPage::General,
     "Kolory systemu 2", "", "naglowek listy (opis kolumn na forum itp.)", ""},
    {SettingId::ListHeadTextColor, "ListHeadTextColor", SettingType::Colour, "#000000", SettingPage::General,
     "Kolory systemu 2", "", "kolor czcionki naglowkow listy", ""},
    {SettingId::ListRowColor2, "ListRowColor2", SettingType::Colour, "#000000", SettingPage::General,
     "Kolory systemu 2", "", "2 kolor listy (forum, panel admina, itp.)", ""},
    {SettingId::SmallCaptionColor, "SmallCaptionColor", SettingType::Colour, "#000000", SettingPage::General,
     "Kolory systemu 2", "", "kolor drobnych podpisow np. w katalogu stron", ""},
    {SettingId::Uni1Text, "Uni1Text", SettingType::Colour, "#000000", SettingPage::Fonts, "uni1",
     "Wykorzystaywana w sondzie i stopce", "Kolor tekstu:", ""},
    {SettingId::Uni2Text, "Uni2Text", SettingType::Colour, "#000000", SettingPage::Fonts, "uni2",
     "Wykorzystaywana w sondzie i stopce", "Kolor tekstu:", ""},
    {SettingId::TitleText, "TitleText", SettingType::Colour, "#000000", SettingPage::Fonts, "title",
     "Wykorzystywana w tytulach... nagłówkach bloków, newsów, maina", "Kolor tekstu:", ""},
    {SettingId::MenuText, "MenuText", SettingType::Colour, "#000000", SettingPage::Fonts, "menu", "",
     "Kolor tekstu:", ""},
    {SettingId::OText, "OText", SettingType::Colour, "#000000", SettingPage::Fonts, "o", "", "Kolor tekstu:", ""},
    {SettingId::BlockText, "BlockText", SettingType::Colour, "#000000", SettingPage::Fonts, "block",
     "Wykorzystywana w treści bloku menu", "Kolor tekstu:", ""},
    {SettingId::LinkText, "LinkText", SettingType::Colour, "#000000", SettingPage::Fonts, "hiperłacza", "",
     "Normalne:", ""},
    {SettingId::LinkHoverText, "LinkHoverText", SettingType::Colour, "#000000", SettingPage::Fonts, "hiperłacza", "",
     "Najazd:", ""},
    {SettingId::LinkVisitedText, "LinkVisitedText", SettingType::Colour, "#000000", SettingPage::Fonts, "hiperłacza",
     "", "Odwiedzone:", ""},
    {SettingId::IndexBodyText, "IndexBodyText", SettingType::Colour, "#000000", SettingPage::Fonts, "text index.php",
     "", "", ""},
    {SettingId::NormalBodyText, "NormalBodyText", SettingType::Colour, "#000000", SettingPage::Fonts, "text normal.php",
     "", "", ""},
    {SettingId::NoMenuBodyText, "NoMenuBodyText", SettingType::Colour, "#000000", SettingPage::Fonts,
     "text no_menu.php", "", "", ""},
    {SettingId::TextAreaText, "TextAreaText", SettingType::Colour, "#000000", SettingPage::FormObjects, "TextArea", "",
     "Kolor tekstu:", ""},
    {SettingId::TextAreaBg, "TextAreaBg", SettingType::Colour, "#FFFFFF", SettingPage::FormObjects, "TextArea", "",
     "Kolor wnętrza", ""},
    {SettingId::TextAreaBorder, "TextAreaBorder", SettingType::Colour, "#000000", SettingPage::FormObjects, "TextArea",
     "", "Kolor obramowania:", ""},
    {SettingId::InputText, "InputText", SettingType::Colour, "#FFFFFF", SettingPage::FormObjects, "Input", "",
     "Kolor tekstu:", ""},
    {SettingId::InputBg, "InputBg", SettingType::Colour, "#FFFFFF", SettingPage::FormObjects, "Input", "",
     "Kolor wnętrza:", ""},
    {SettingId::InputBorder, "InputBorder", SettingType::Colour, "#FFFFFF", SettingPage::FormObjects, "Input", "",
     "Kolor obramowania:", ""},
    {SettingId::TopWidth, "TopWidth", SettingType::Integer, "760", SettingPage::Widths, "Szerokość TOPu", "", "", ""},
    {SettingId::TopWidthPercent, "TopWidthPercent", SettingType::Flag, "false", SettingPage::Widths, "Szerokość TOPu",
     "", "%", ""},
    {SettingId::IndexWidth, "IndexWidth", SettingType::Integer, "760", SettingPage::Widths, "Szerokość index.php", "",
     "", ""},
    {SettingId::IndexWidthPercent, "IndexWidthPercent", SettingType::Flag, "false", SettingPage::Widths,
     "Szerokość index.php", "", "%", ""},
    {SettingId::NormalWidth, "NormalWidth", SettingType::Integer, "760", SettingPage::Widths, "Szerokość normal.php",
     "", "", ""},
    {SettingId::NormalWidthPercent, "NormalWidthPercent", SettingType::Flag, "false", SettingPage::Widths,
     "Szerokość normal.php", "", "%", ""},
    {SettingId::NoMenuWidth, "NoMenuWidth", SettingType::Integer, "760", SettingPage::Widths, "Szerokość no_menu.php",
     "", "", ""},
    {SettingId::NoMenuWidthPercent, "NoMenuWidthPercent", SettingType::Flag, "false", SettingPage::Widths,
     "Szerokość no_menu.php", "", "%", ""},
    {SettingId::SkinName, "SkinName", SettingType::Text, "no_name_skin", SettingPage::Generation, "", "",
     "Wpisz nazwę skina:", "Nazwa skina"},
    {SettingId::SiteName, "SiteName", SettingType::Text, "YOUR WWW", SettingPage::Generation, "", "",
     "Nazwa strony (do nagłówka):", ""},
}};

constexpr bool InRecordOrder()
{
    for (std::size_t i = 0; i < kTable.size(); ++i) {
        if (static_cast<std::size_t>(kTable[i].id) != i)
            return false;
    }
    return true;
}
static_assert(InRecordOrder(), "the setting table must follow the order of SettingId");

}  // namespace

std::string_view PageCaption(SettingPage page)
{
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

const std::array<SettingInfo, kSettingCount>& SettingTable()
{
    return kTable;
}

const SettingInfo& InfoOf(SettingId id)
{
    return kTable[static_cast<std::size_t>(id)];
}

std::optional<SettingId> FindSetting(std::string_view name)
{
    for (const SettingInfo& info : kTable) {
        if (info.name == name)
            return info.id;
    }
    return std::nullopt;
}

}  // namespace kelvora
