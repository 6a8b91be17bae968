/*
 * Checks the skin check as a whole: the fixed list of text and background settings, the limits
 * each pair must meet, and the report that CheckSkin makes from a set of settings. The list itself
 * is compared with the embedded templates, so that a colour newly used there cannot go unrated.
 * The CheckSkin tests start from the default settings, change a few values and look up single
 * pairs or the whole set of failures in the report.
 */
#include "check/SkinCheck.h"

#include "templates/EmbeddedTemplates.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <utility>

namespace kelvora {
namespace {

using S = SettingId;
using PairKey = std::pair<S, S>;

// Reduces the failures to setting pairs in a set, so that the comparison does not depend on the
// order in which the report lists them.
std::set<PairKey> FailingPairs(const CheckReport& report)
{
    std::set<PairKey> failing;
    for (const RatedPair& rated : report.Failures())
        failing.insert({rated.pair->text, rated.pair->background});
    return failing;
}

// The reference points into the report, so the report must outlive its use. A temporary report is
// fine only within the one expression that reads from it.
const RatedPair& RatedOf(const CheckReport& report, S text, S background)
{
    for (const RatedPair& rated : report.pairs) {
        if (rated.pair->text == text && rated.pair->background == background)
            return rated;
    }
    // A pair dropped from the list ends the test with an error instead of being taken for one that
    // passes.
    throw std::logic_error("no such pair");
}

TEST(ContrastPairs, JoinColourSettingsOnceEach)
{
    std::set<PairKey> seen;
    for (const ContrastPair& pair : ContrastPairs()) {
        EXPECT_EQ(InfoOf(pair.text).type, SettingType::Colour) << InfoOf(pair.text).name;
        EXPECT_EQ(InfoOf(pair.background).type, SettingType::Colour) << InfoOf(pair.background).name;
        // insert reports false for a pair already seen. The key is ordered, so the same two
        // settings with their roles swapped would count as another pair.
        EXPECT_TRUE(seen.insert({pair.text, pair.background}).second)
            << InfoOf(pair.text).name << " on " << InfoOf(pair.background).name;
        EXPECT_FALSE(pair.where.empty());
    }
}

// Every colour that the templates print text in, or lay under text, is rated somewhere; the
// ones left out carry no text.
TEST(ContrastPairs, CoverEveryTextAndBackgroundColourOfTheTemplates)
{
    // These settings are skipped when met as placeholders. A new colour setting in a template must
    // either join a pair or be added here. The two comment colours are listed as well, but are
    // required separately at the end.
    const std::set<std::string> withoutText = {"LeftBlockBorderColor", "PollInputBg",        "CommentFootColor",
                                               "ScrollbarArrow",       "ScrollbarHighlight", "ScrollbarFace",
                                               "ScrollbarShadow",      "ScrollbarTrack",     "Scrollbar3dLight",
                                               "ScrollbarDarkShadow",  "CommentHeadColor",   "CommentBodyColor"};
    // Holds both sides of every pair, so a template colour counts as covered whether it is rated
    // as text or as background.
    std::set<std::string> inPairs;
    for (const ContrastPair& pair : ContrastPairs()) {
        inPairs.insert(std::string(InfoOf(pair.text).name));
        inPairs.insert(std::string(InfoOf(pair.background).name));
    }
    // Captures the setting's name between the two marks. The marks are several bytes long in
    // UTF-8, but the pattern matches them as plain byte sequences.
    const std::regex placeholder("«([A-Za-z0-9]+)»");
    for (const EmbeddedTemplate& document : EmbeddedTemplates()) {
        // The regex iterator keeps positions within this string, so it must be a named copy that
        // lives through the inner loop.
        const std::string text(document.text);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator();
             ++it) {
            const std::string name = (*it)[1];
            const std::optional<SettingId> id = FindSetting(name);
            // Passes over names that are no setting, settings that are not colours, and colours
            // that carry no text.
            if (!id || InfoOf(*id).type != SettingType::Colour || withoutText.count(name))
                continue;
            EXPECT_TRUE(inPairs.count(name)) << name << " in " << document.fileName;
        }
    }
    // The comment colours reach the pages through $color[1] and $color[4], not a placeholder.
    EXPECT_TRUE(inPairs.count("CommentHeadColor"));
    EXPECT_TRUE(inPairs.count("CommentBodyColor"));
}

// Text is large from 24 px at any weight or from 18.66 px in bold, which are 18 and 14 points.
// Large text needs 3.0 at AA and 4.5 at AAA, other text 4.5 and 7.0. The cases at 18.66 differ in
// weight alone, and bold at 16 falls short.
TEST(ContrastPair, LargeTextAsTheGuidelinesCountIt)
{
    EXPECT_TRUE((ContrastPair {S::TitleText, S::PageBg, "x", 24, false}).Large());
    EXPECT_TRUE((ContrastPair {S::TitleText, S::PageBg, "x", 18.66, true}).Large());
    EXPECT_FALSE((ContrastPair {S::TitleText, S::PageBg, "x", 18.66, false}).Large());
    EXPECT_FALSE((ContrastPair {S::TitleText, S::PageBg, "x", 16, true}).Large());
    EXPECT_DOUBLE_EQ((ContrastPair {S::TitleText, S::PageBg, "x", 30, true}).Minimum(), 3.0);
    EXPECT_DOUBLE_EQ((ContrastPair {S::TitleText, S::PageBg, "x", 11, true}).Minimum(), 4.5);
    EXPECT_DOUBLE_EQ((ContrastPair {S::TitleText, S::PageBg, "x", 30, true}).Minimum(ContrastLevel::AAA), 4.5);
    EXPECT_DOUBLE_EQ((ContrastPair {S::TitleText, S::PageBg, "x", 11, true}).Minimum(ContrastLevel::AAA), 7.0);
}

// #595959 on white is 7.00:1 and #5A5A5A 6.90:1: a pair between 4.5 and 7 passes AA alone.
TEST(CheckSkin, RatesAtTheLevelAskedFor)
{
    SkinSettings settings;
    settings.SetText(S::BlockText, "#5A5A5A");
    // With no level given the check is made at AA, where 6.90 is enough. The same colour fails
    // below once AAA asks for 7.0.
    EXPECT_EQ(RatedOf(CheckSkin(settings), S::BlockText, S::LeftBlockTextBg).verdict, PairVerdict::Pass);
    const CheckReport aaa = CheckSkin(settings, ContrastLevel::AAA);
    EXPECT_EQ(aaa.level, ContrastLevel::AAA);
    EXPECT_EQ(RatedOf(aaa, S::BlockText, S::LeftBlockTextBg).verdict, PairVerdict::Fail);
    settings.SetText(S::BlockText, "#595959");
    EXPECT_EQ(RatedOf(CheckSkin(settings, ContrastLevel::AAA), S::BlockText, S::LeftBlockTextBg).verdict,
              PairVerdict::Pass);
}

// The defaults print black list-header text on a black list header, white input text on a
// white input, and black text and links on the black list rows and, in articles and list
// entries, on the black comment colours.
TEST(CheckSkin, TheDefaultsFailWhereTextMeetsItsOwnColour)
{
    // The set is compared whole, so a default that starts to fail shows up as well as one that no
    // longer does. A change to a default colour or to the list of pairs must be carried into this
    // set.
    const CheckReport report = CheckSkin(SkinSettings());
    EXPECT_EQ(FailingPairs(report),
              (std::set<PairKey> {{S::ListHeadTextColor, S::ListHeadColor},
                                  {S::InputText, S::InputBg},
                                  {S::TitleText, S::CommentHeadColor},
                                  {S::TitleText, S::CommentBodyColor},
                                  {S::LinkText, S::CommentBodyColor},
                                  {S::LinkHoverText, S::CommentBodyColor},
                                  {S::LinkVisitedText, S::CommentBodyColor},
                                  {S::IndexBodyText, S::ListRowColor1},
                                  {S::NormalBodyText, S::ListRowColor1},
                                  {S::NoMenuBodyText, S::ListRowColor1},
                                  {S::LinkText, S::ListRowColor1},
                                  {S::LinkHoverText, S::ListRowColor1},
                                  {S::LinkVisitedText, S::ListRowColor1},
                                  {S::IndexBodyText, S::ListRowColor2},
                                  {S::NormalBodyText, S::ListRowColor2},
                                  {S::NoMenuBodyText, S::ListRowColor2},
                                  {S::LinkText, S::ListRowColor2},
                                  {S::LinkHoverText, S::ListRowColor2},
                                  {S::LinkVisitedText, S::ListRowColor2}}));
    EXPECT_TRUE(report.warnings.empty());
    // There are no warnings here, so failing pairs alone are enough to make a report not clean.
    EXPECT_FALSE(report.Clean());
    // The two ends of the scale: a colour on itself gives 1, and black on white gives 21.
    EXPECT_DOUBLE_EQ(*RatedOf(report, S::InputText, S::InputBg).ratio, 1.0);
    EXPECT_DOUBLE_EQ(*RatedOf(report, S::TitleText, S::LeftBlockTitleBg).ratio, 21.0);
}

// The limit is applied to the ratio without generous rounding: 4.48 fails, though to one decimal
// it would read 4.5.
TEST(CheckSkin, RatesAgainstTheThreshold)
{
    SkinSettings settings;
    settings.SetText(S::BlockText, "#777777");  // 4.48 on white
    settings.SetText(S::MenuText, "#767676");  // 4.54 on white
    const CheckReport report = CheckSkin(settings);
    EXPECT_EQ(RatedOf(report, S::BlockText, S::LeftBlockTextBg).verdict, PairVerdict::Fail);
    EXPECT_EQ(RatedOf(report, S::MenuText, S::LeftBlockTextBg).verdict, PairVerdict::Pass);
}

TEST(CheckSkin, AValueThatIsNoColourIsNamedAndItsPairsAreNotRated)
{
    SkinSettings settings;
    settings.SetText(S::PageBg, "");
    // This setting belongs to no rated pair, yet its value is still checked and named. If a pair
    // did use it, the branch for the other pairs below would fail for want of a ratio.
    settings.SetText(S::TextAreaBorder, "bluish");
    const CheckReport report = CheckSkin(settings);
    EXPECT_EQ(report.warnings,
              (std::vector<CheckWarning> {{WarningKind::NotAColour, S::PageBg, ""},
                                          {WarningKind::NotAColour, S::TextAreaBorder, "bluish"}}));
    for (const RatedPair& rated : report.pairs) {
        if (rated.pair->background == S::PageBg) {
            EXPECT_EQ(rated.verdict, PairVerdict::NotRated);
            // The ratio is left empty and not set to 0, so it must be tested before it is read.
            EXPECT_FALSE(rated.ratio);
        } else {
            EXPECT_TRUE(rated.ratio);
        }
    }
}

TEST(CheckSkin, AValueThatCouldBreakOutIsUnsafe)
{
    SkinSettings settings;
    // The text starts with a valid colour name but is refused as a whole, so one value draws two
    // warnings.
    settings.SetText(S::LinkText, "red;}");
    settings.SetText(S::NewsTextBg, "#FFF\" onmouseover=\"x");
    const CheckReport report = CheckSkin(settings);
    // The warnings are compared in order. They do not follow the order of the SetText calls, as
    // NewsTextBg comes before LinkText, and within one setting NotAColour comes before Unsafe.
    EXPECT_EQ(report.warnings,
              (std::vector<CheckWarning> {{WarningKind::NotAColour, S::NewsTextBg, "#FFF\" onmouseover=\"x"},
                                          {WarningKind::Unsafe, S::NewsTextBg, "#FFF\" onmouseover=\"x"},
                                          {WarningKind::NotAColour, S::LinkText, "red;}"},
                                          {WarningKind::Unsafe, S::LinkText, "red;}"}}));
    EXPECT_EQ(WarningKindText(WarningKind::NotAColour), "not a colour");
    EXPECT_EQ(WarningKindText(WarningKind::Unsafe), "unsafe");
}

TEST(CheckSkin, NamesAndRgbValuesAreRatedLikeHexadecimal)
{
    SkinSettings settings;
    settings.SetText(S::ListHeadColor, "navy");
    settings.SetText(S::ListHeadTextColor, "rgb(255, 255, 255)");
    const CheckReport report = CheckSkin(settings);
    const RatedPair& rated = RatedOf(report, S::ListHeadTextColor, S::ListHeadColor);
    EXPECT_EQ(rated.verdict, PairVerdict::Pass);
    // navy is #000080 with a luminance of about 0.0156, so white on it gives 1.05 / 0.0656, just
    // under 16.01 and within the tolerance.
    EXPECT_NEAR(*rated.ratio, 16.0, 0.01);
}

}  // namespace
}  // namespace kelvora
