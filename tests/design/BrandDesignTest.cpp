#include "design/BrandDesign.h"

#include "RandomColours.h"
#include "check/SkinCheck.h"
#include "design/OkLab.h"
#include "settings/ColourText.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvora {
namespace {

using S = SettingId;

std::string Text(RgbColour colour)
{
    return ColourToText(ColourValue(colour.red, colour.green, colour.blue));
}

RgbColour Read(const SkinSettings& settings, S id)
{
    return *ReadCssColour(settings.Text(id));
}

// Every pair that fails, in words, for the message of a failed expectation.
std::string FailuresOf(const CheckReport& report, const SkinSettings& settings)
{
    std::string text;
    for (const RatedPair& rated : report.Failures()) {
        text += std::string(InfoOf(rated.pair->text).name) + " " + settings.Text(rated.pair->text) + " on "
            + std::string(InfoOf(rated.pair->background).name) + " " + settings.Text(rated.pair->background) + " "
            + std::to_string(*rated.ratio) + "; ";
    }
    return text;
}

std::string Describe(const DesignRequest& request)
{
    return Text(request.brand) + (request.accent ? " accent " + Text(*request.accent) : "")
        + (request.mode == DesignMode::Light ? " light" : " dark")
        + (request.level == ContrastLevel::AA ? " AA" : " AAA");
}

// How far two colours differ in their colourfulness alone, lightness aside.
double ChromaticDistance(RgbColour first, RgbColour second)
{
    OkLab a = ToOkLab(first);
    OkLab b = ToOkLab(second);
    a.L = b.L = 0;
    return OkLabDistance(a, b);
}

// What every design must hold, whatever it was made from.
void ExpectSoundDesign(const DesignRequest& request)
{
    SkinSettings base;
    base.SetInteger(S::TopWidth, 90);
    base.SetFlag(S::TopWidthPercent, true);
    base.SetText(S::SiteName, "Strona");
    base.SetText(S::SkinName, "moja");
    SkinSettings settings = base;
    ApplyDesign(request, settings);
    const std::string what = Describe(request);

    const CheckReport report = CheckSkin(settings, request.level);
    ASSERT_TRUE(report.Clean()) << what << ": " << FailuresOf(report, settings);
    EXPECT_EQ(settings.Text(S::ScrollbarFace), Text(request.brand)) << what;
    for (const SettingInfo& info : SettingTable()) {
        if (info.type != SettingType::Colour) {
            EXPECT_EQ(settings.InsertionText(info.id), base.InsertionText(info.id)) << what << " " << info.name;
        }
    }
    // Borders of fields and boxes against what lies around them, at the large-text minimum.
    const double border = LargeTextMinimum(request.level);
    for (auto [edge, inside] : {std::pair {S::TextAreaBorder, S::TextAreaBg}, std::pair {S::InputBorder, S::InputBg},
                                std::pair {S::LeftBlockBorderColor, S::LeftBlockTextBg}}) {
        EXPECT_GE(ContrastRatio(Read(settings, edge), Read(settings, inside)), border) << what;
        EXPECT_GE(ContrastRatio(Read(settings, edge), Read(settings, S::PageBg)), border) << what;
    }
    const RgbColour link = Read(settings, S::LinkText);
    EXPECT_GE(ChromaticDistance(link, Read(settings, S::LinkHoverText)), 0.03) << what;
    EXPECT_GE(ChromaticDistance(link, Read(settings, S::LinkVisitedText)), 0.03) << what;
}

TEST(BrandDesign, EveryBrandColourGivesADesignThatPassesInEveryModeAndLevel)
{
    RandomColours random(20261224);
    for (int i = 0; i < 3000; ++i) {
        const RgbColour brand = random.Next();
        for (DesignMode mode : {DesignMode::Light, DesignMode::Dark}) {
            for (ContrastLevel level : {ContrastLevel::AA, ContrastLevel::AAA})
                ExpectSoundDesign({brand, std::nullopt, mode, level});
        }
        if (HasFatalFailure())
            return;
    }
}

TEST(BrandDesign, EveryAccentColourGivesADesignThatPasses)
{
    RandomColours random(7);
    for (int i = 0; i < 1000; ++i) {
        const RgbColour brand = random.Next();
        const RgbColour accent = random.Next();
        ExpectSoundDesign({brand, accent, i % 2 ? DesignMode::Dark : DesignMode::Light,
                           i % 4 < 2 ? ContrastLevel::AA : ContrastLevel::AAA});
        if (HasFatalFailure())
            return;
    }
}

// The ends of the colour space and the colours that sit exactly between black and white.
TEST(BrandDesign, ExtremeBrandColoursPass)
{
    for (RgbColour brand : {RgbColour {0, 0, 0}, RgbColour {255, 255, 255}, RgbColour {118, 118, 118},
                            RgbColour {255, 255, 0}, RgbColour {0, 0, 255}, RgbColour {255, 0, 0},
                            RgbColour {0, 255, 255}, RgbColour {128, 128, 128}}) {
        for (DesignMode mode : {DesignMode::Light, DesignMode::Dark}) {
            for (ContrastLevel level : {ContrastLevel::AA, ContrastLevel::AAA}) {
                ExpectSoundDesign({brand, std::nullopt, mode, level});
                ExpectSoundDesign({brand, brand, mode, level});
            }
        }
    }
}

TEST(BrandDesign, IsTheSameForTheSameRequest)
{
    const DesignRequest request {{0x1E, 0x6F, 0xB8}, RgbColour {0xC2, 0x41, 0x0C}, DesignMode::Dark,
                                 ContrastLevel::AAA};
    EXPECT_EQ(MakeDesign(request), MakeDesign(request));
    DesignRequest light = request;
    light.mode = DesignMode::Light;
    EXPECT_NE(MakeDesign(light), MakeDesign(request));
}

// Where black or white text reaches the level on it, the brand colour itself heads the lists
// and the calendar; where neither does (a middle tone at AAA) a tone of it does.
TEST(BrandDesign, PutsTheBrandColourUnderTheHeadsWhereItReads)
{
    const RgbColour blue {0x1E, 0x6F, 0xB8};
    for (DesignMode mode : {DesignMode::Light, DesignMode::Dark}) {
        const SkinSettings aa = MakeDesign({blue, std::nullopt, mode, ContrastLevel::AA});
        EXPECT_EQ(aa.Text(S::ListHeadColor), "#1E6FB8");
        EXPECT_EQ(aa.Text(S::CalendarWeekdayBg), "#1E6FB8");
    }
    const RgbColour middle {0x80, 0x80, 0x80};
    const SkinSettings aaa = MakeDesign({middle, std::nullopt, DesignMode::Light, ContrastLevel::AAA});
    EXPECT_NE(aaa.Text(S::ListHeadColor), "#808080");
    EXPECT_EQ(aaa.Text(S::ScrollbarFace), "#808080");
    // A light brand colour heads the blocks of a light design; a dark one those of a dark design.
    EXPECT_EQ(MakeDesign({{0xB8, 0xDC, 0xE8}, std::nullopt}).Text(S::LeftBlockTitleBg), "#B8DCE8");
    EXPECT_EQ(MakeDesign({{0x10, 0x20, 0x40}, std::nullopt, DesignMode::Dark}).Text(S::MainBlockTitleBg), "#102040");
}

// Backgrounds and texts keep the brand's hue; links take the accent's.
TEST(BrandDesign, TakesItsHuesFromTheBrandAndTheAccent)
{
    const RgbColour green {0x2E, 0x7D, 0x32};
    const RgbColour orange {0xE6, 0x5C, 0x00};
    for (DesignMode mode : {DesignMode::Light, DesignMode::Dark}) {
        const SkinSettings settings = MakeDesign({green, orange, mode});
        const double brandHue = ToOkLch(ToOkLab(green)).h;
        for (S id : {S::NewsPosterBg, S::TitleText, S::PageBg}) {
            const OkLch lch = ToOkLch(ToOkLab(Read(settings, id)));
            EXPECT_LT(HueDifference(lch.h, brandHue), 12) << InfoOf(id).name;
        }
        const OkLch link = ToOkLch(ToOkLab(Read(settings, S::LinkText)));
        EXPECT_LT(HueDifference(link.h, ToOkLch(ToOkLab(orange)).h), 8);
        EXPECT_GT(link.C, 0.08);
    }
    // A light design is light and a dark one dark.
    const SkinSettings light = MakeDesign({green, std::nullopt});
    const SkinSettings dark = MakeDesign({green, std::nullopt, DesignMode::Dark});
    EXPECT_GT(ToOkLab(Read(light, S::PageBg)).L, 0.9);
    EXPECT_LT(ToOkLab(Read(dark, S::PageBg)).L, 0.25);
    EXPECT_LT(ToOkLab(Read(light, S::IndexBodyText)).L, 0.4);
    EXPECT_GT(ToOkLab(Read(dark, S::IndexBodyText)).L, 0.85);
}

}  // namespace
}  // namespace kelvora
