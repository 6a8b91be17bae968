#include "design/BrandDesign.h"

#include "check/SkinCheck.h"
#include "design/ContrastFit.h"
#include "design/OkLab.h"
#include "settings/ColourText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace kelvora {
namespace {

using S = SettingId;

constexpr RgbColour kBlack {0, 0, 0};
constexpr RgbColour kWhite {255, 255, 255};

// Below this chroma a colour reads as grey and its hue means nothing.
constexpr double kGreyChroma = 0.02;

// One step of the design: a lightness for each mode and the most chroma it takes.
struct Tone {
    double lightL;
    double darkL;
    double chroma;
};

// The design being made: the colours chosen so far, as they will be written.
class DesignBuilder {
public:
    DesignBuilder(const DesignRequest& request, SkinSettings& settings)
        : request_(request), settings_(settings), brand_(ToOkLch(ToOkLab(request.brand)))
    {
        if (brand_.C < kGreyChroma)
            brand_.C = 0;
    }

    void Make()
    {
        ChooseSurfaces();
        ChooseStrongBackgrounds();
        ChooseTexts();
        ChooseLinks();
        ChooseBorders();
        ChooseScrollbars();
    }

private:
    bool Light() const { return request_.mode == DesignMode::Light; }
    double Normal() const { return NormalTextMinimum(request_.level); }
    double Large() const { return LargeTextMinimum(request_.level); }

    // A tone of the brand's hue, its chroma no more than the brand's own.
    OkLch BrandTone(const Tone& tone) const
    {
        return {Light() ? tone.lightL : tone.darkL, std::min(brand_.C, tone.chroma), brand_.h};
    }

    void Set(S id, RgbColour colour)
    {
        colours_[static_cast<std::size_t>(id)] = colour;
        settings_.SetText(id, ColourToText(ColourValue(colour.red, colour.green, colour.blue)));
    }

    void Set(std::initializer_list<S> ids, RgbColour colour)
    {
        for (S id : ids)
            Set(id, colour);
    }

    RgbColour Colour(S id) const { return colours_[static_cast<std::size_t>(id)]; }

    // Every pair the text has with a background chosen already, at the level.
    std::vector<ContrastNeed> NeedsOfText(S text) const
    {
        std::vector<ContrastNeed> needs;
        for (const ContrastPair& pair : ContrastPairs()) {
            if (pair.text == text)
                needs.push_back(NeedOf(Colour(pair.background), pair.Minimum(request_.level)));
        }
        return needs;
    }

    // The tone moved away from the backgrounds, darker on a light page and lighter on a dark
    // one, until it reaches every need; at the end of the way black or white reaches them.
    RgbColour Fitted(const OkLch& start, std::span<const ContrastNeed> needs) const
    {
        const FitDirection away = Light() ? FitDirection::Darker : FitDirection::Lighter;
        if (std::optional<RgbColour> found = NearestPassing(start, needs, away))
            return *found;
        return Light() ? kBlack : kWhite;
    }

    void FitText(S text, const OkLch& start)
    {
        const std::vector<ContrastNeed> needs = NeedsOfText(text);
        Set(text, Fitted(start, needs));
    }

    // The page and what text is printed on: light steps of the brand's hue on a light page,
    // dark ones on a dark page. The brand colour heads the blocks where it is as light (or
    // as dark) as a surface.
    void ChooseSurfaces()
    {
        Set(S::PageBg, ToRgb(BrandTone({0.955, 0.17, 0.025})));
        Set({S::LeftBlockTextBg, S::RightBlockTextBg, S::MainBlockTextBg, S::NewsTextBg, S::ListRowColor1,
             S::TextAreaBg, S::InputBg, S::PollInputBg},
            ToRgb(BrandTone({0.995, 0.215, Light() ? 0.008 : 0.02})));
        Set(S::ListRowColor2, ToRgb(BrandTone({0.965, 0.25, 0.02})));
        Set(S::CommentBodyColor, ToRgb(BrandTone({0.975, 0.235, 0.015})));
        Set(S::NewsPosterBg, ToRgb(BrandTone({0.93, 0.28, 0.04})));
        const bool brandHeads = Light() ? brand_.L >= 0.82 : brand_.L <= 0.38;
        const RgbColour heads = brandHeads ? request_.brand : ToRgb(BrandTone({0.89, 0.31, 0.07}));
        Set({S::LeftBlockTitleBg, S::RightBlockTitleBg, S::MainBlockTitleBg, S::NewsTitleBg, S::CommentHeadColor,
             S::CommentFootColor},
            heads);
    }

    // A background with a text of its own: the colour itself where black or white text
    // reaches the level on it, else the nearest lighter or darker one of its hue where one does.
    RgbColour Strong(RgbColour colour) const
    {
        if (ContrastRatio(colour, kBlack) >= Normal() || ContrastRatio(colour, kWhite) >= Normal())
            return colour;
        const OkLch lch = ToOkLch(ToOkLab(colour));
        const std::array onBlack {NeedOf(kBlack, Normal())};
        const std::array onWhite {NeedOf(kWhite, Normal())};
        const std::optional<RgbColour> lighter = NearestPassing(lch, onBlack, FitDirection::Lighter);
        const std::optional<RgbColour> darker = NearestPassing(lch, onWhite, FitDirection::Darker);
        const OkLab from = ToOkLab(colour);
        if (lighter && (!darker || OkLabDistance(from, ToOkLab(*lighter)) < OkLabDistance(from, ToOkLab(*darker))))
            return *lighter;
        return darker ? *darker : kBlack;
    }

    // Text on a strong background: a near white or near black tinted by the background's hue,
    // whichever contrasts more.
    void FitTextOnStrong(S text, RgbColour background)
    {
        const OkLch on = ToOkLch(ToOkLab(background));
        const bool whiteText = ContrastRatio(background, kWhite) >= ContrastRatio(background, kBlack);
        const OkLch start {whiteText ? 0.99 : 0.18, std::min(on.C, 0.02), on.h};
        const std::array needs {NeedOf(background, Normal())};
        const FitDirection away = whiteText ? FitDirection::Lighter : FitDirection::Darker;
        const std::optional<RgbColour> found = NearestPassing(start, needs, away);
        Set(text, found ? *found : (whiteText ? kWhite : kBlack));
    }

    void ChooseStrongBackgrounds()
    {
        const RgbColour brand = Strong(request_.brand);
        Set({S::ListHeadColor, S::CalendarWeekdayBg}, brand);
        Set(S::CalendarTodayBg, Strong(ToRgb(AccentTone(Light() ? 0.55 : 0.70, 0))));
        FitTextOnStrong(S::ListHeadTextColor, Colour(S::ListHeadColor));
        FitTextOnStrong(S::CalendarWeekdayText, Colour(S::CalendarWeekdayBg));
        FitTextOnStrong(S::CalendarTodayText, Colour(S::CalendarTodayBg));
    }

    void ChooseTexts()
    {
        const OkLch body = BrandTone({0.30, 0.92, 0.03});
        for (S text : {S::IndexBodyText, S::NormalBodyText, S::NoMenuBodyText, S::BlockText, S::MenuText,
                       S::TextAreaText, S::InputText, S::Uni1Text, S::CalendarDayText})
            FitText(text, body);
        const OkLch strong = BrandTone({0.34, 0.88, 0.12});
        for (S text : {S::TitleText, S::OText, S::CalendarTitleText})
            FitText(text, strong);
        const OkLch muted = BrandTone({0.50, 0.74, 0.03});
        for (S text : {S::Uni2Text, S::SmallCaptionColor})
            FitText(text, muted);
    }

    // The accent's hue turned by the given degrees. Links always take some chroma, so that
    // hover and visited links differ from plain ones by their hue as well as their lightness.
    OkLch AccentTone(double lightness, double turn) const
    {
        constexpr double kLinkChroma = 0.13;
        OkLch accent = brand_;
        if (request_.accent) {
            accent = ToOkLch(ToOkLab(*request_.accent));
        } else if (brand_.C < kGreyChroma) {
            accent.h = 255;  // a grey brand: the blue that links have by custom
        }
        return {lightness, std::max(accent.C, kLinkChroma), std::fmod(accent.h + turn + 360.0, 360.0)};
    }

    void ChooseLinks()
    {
        FitText(S::LinkText, AccentTone(Light() ? 0.50 : 0.78, 0));
        FitText(S::LinkHoverText, AccentTone(Light() ? 0.44 : 0.85, -60));
        FitText(S::LinkVisitedText, AccentTone(Light() ? 0.46 : 0.76, 55));
    }

    // Borders of boxes and fields reach the large-text minimum against what lies around them,
    // though the portal's pages draw none of them today.
    void ChooseBorders()
    {
        const OkLch border = BrandTone({0.62, 0.52, 0.06});
        const double minimum = Large();
        auto around = [&](std::initializer_list<S> backgrounds) {
            std::vector<ContrastNeed> needs;
            for (S background : backgrounds)
                needs.push_back(NeedOf(Colour(background), minimum));
            return Fitted(border, needs);
        };
        Set(S::LeftBlockBorderColor, around({S::LeftBlockTextBg, S::LeftBlockTitleBg, S::PageBg}));
        Set(S::TextAreaBorder, around({S::TextAreaBg, S::MainBlockTextBg, S::LeftBlockTextBg, S::PageBg}));
        Set(S::InputBorder, around({S::InputBg, S::MainBlockTextBg, S::LeftBlockTextBg, S::PageBg}));
    }

    // The scrollbar's face is the brand colour; its edges are lighter and darker tones of it.
    void ChooseScrollbars()
    {
        Set(S::ScrollbarFace, request_.brand);
        Set(S::ScrollbarTrack, Colour(S::PageBg));
        auto shifted = [&](double by) {
            return ToRgb(OkLch {std::clamp(brand_.L + by, 0.0, 1.0), brand_.C, brand_.h});
        };
        Set(S::ScrollbarHighlight, shifted(0.16));
        Set(S::Scrollbar3dLight, shifted(0.08));
        Set(S::ScrollbarShadow, shifted(-0.12));
        Set(S::ScrollbarDarkShadow, shifted(-0.26));
        const std::array onFace {NeedOf(request_.brand, Large())};
        const bool whiteArrow = ContrastRatio(request_.brand, kWhite) >= ContrastRatio(request_.brand, kBlack);
        const std::optional<RgbColour> arrow =
            NearestPassing({whiteArrow ? 0.97 : 0.22, std::min(brand_.C, 0.03), brand_.h}, onFace,
                           whiteArrow ? FitDirection::Lighter : FitDirection::Darker);
        Set(S::ScrollbarArrow, arrow ? *arrow : (whiteArrow ? kWhite : kBlack));
    }

    const DesignRequest& request_;
    SkinSettings& settings_;
    OkLch brand_;
    std::array<RgbColour, kSettingCount> colours_ {};
};

}  // namespace

void ApplyDesign(const DesignRequest& request, SkinSettings& settings)
{
    DesignBuilder(request, settings).Make();
}

SkinSettings MakeDesign(const DesignRequest& request)
{
    SkinSettings settings;
    ApplyDesign(request, settings);
    return settings;
}

}  // namespace kelvora
