/*
 * Checks that RepairContrast makes a design pass CheckSkin while it moves as little as possible
 * and reports each move truthfully. Random designs go through ExpectSoundRepair, which holds the
 * result against sets of settings worked out separately from the contrast pairs by Movable and
 * InSomePair. The other tests use fixed designs and pin the exact colours, the number of changes
 * or the values that must stay. A repair returns a new SkinSettings beside its list of changes, so
 * the design passed in can still be compared with the outcome.
 */
#include "design/ContrastRepair.h"

#include "RandomColours.h"
#include "design/BrandDesign.h"
#include "design/OkLab.h"
#include "settings/ColourText.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace kelvora {
namespace {

using S = SettingId;

std::string Text(RgbColour colour)
{
    return ColourToText(ColourValue(colour.red, colour.green, colour.blue));
}

// Keyed by setting name, so an expectation does not depend on the order in which the repair lists
// its changes.
std::map<std::string, std::string> ChangesOf(const ContrastRepairResult& result)
{
    std::map<std::string, std::string> changes;
    for (const ContrastChange& change : result.changes)
        changes[std::string(InfoOf(change.setting).name)] = change.oldValue + " -> " + change.newValue;
    return changes;
}

// The colours a repair may touch: those of failing pairs, and texts drawn on a background of one.
std::set<S> Movable(const SkinSettings& settings, ContrastLevel level)
{
    std::set<S> movable;
    for (const RatedPair& rated : CheckSkin(settings, level).Failures()) {
        movable.insert(rated.pair->text);
        movable.insert(rated.pair->background);
    }
    // The texts are gathered apart and joined afterwards. Put straight into movable, a text that
    // is also the background of another pair would let further texts in, depending on the order of
    // the pairs.
    std::set<S> texts;
    for (const ContrastPair& pair : ContrastPairs()) {
        if (movable.count(pair.background))
            texts.insert(pair.text);
    }
    movable.insert(texts.begin(), texts.end());
    return movable;
}

std::set<S> InSomePair()
{
    std::set<S> paired;
    for (const ContrastPair& pair : ContrastPairs()) {
        paired.insert(pair.text);
        paired.insert(pair.background);
    }
    return paired;
}

// The ASSERT ends only this function, so a caller that loops has to ask HasFatalFailure.
// largestHueShift is carried from call to call and only grows.
void ExpectSoundRepair(const SkinSettings& design, ContrastLevel level, double& largestHueShift)
{
    const ContrastRepairResult result = RepairContrast(design, level);
    ASSERT_TRUE(CheckSkin(result.settings, level).Clean());
    // Worked out from the design before the repair; the repaired settings have no failures left to
    // start from.
    const std::set<S> movable = Movable(design, level);
    const std::set<S> paired = InSomePair();
    std::set<S> changed;
    for (const ContrastChange& change : result.changes) {
        changed.insert(change.setting);
        EXPECT_TRUE(movable.count(change.setting)) << InfoOf(change.setting).name << " " << change.oldValue << " -> "
                                                    << change.newValue;
        EXPECT_EQ(change.oldValue, design.Text(change.setting));
        EXPECT_EQ(change.newValue, result.settings.Text(change.setting));
        // A distance of zero would mean a change was listed for a colour that did not move.
        EXPECT_GT(change.distance, 0);
        // The hue stays while both colours have one.
        const OkLch before = ToOkLch(ToOkLab(*ReadCssColour(change.oldValue)));
        const OkLch after = ToOkLch(ToOkLab(*ReadCssColour(change.newValue)));
        // Within a step or two of black the 8-bit grid has no colour of every hue.
        if (before.C >= 0.05 && after.C >= 0.05 && after.L >= 0.15) {
            // Measured the short way round, so a move from 358 to 3 degrees counts as 5, which is
            // still allowed.
            const double shift = HueDifference(before.h, after.h);
            largestHueShift = std::max(largestHueShift, shift);
            EXPECT_LE(shift, 5.0) << InfoOf(change.setting).name << " " << change.oldValue << " -> "
                                  << change.newValue;
        }
    }
    // Covers settings of every type: whatever is not listed as changed must still give the same
    // insertion text, and a setting in no contrast pair must not be listed.
    for (const SettingInfo& info : SettingTable()) {
        if (!changed.count(info.id)) {
            EXPECT_EQ(result.settings.InsertionText(info.id), design.InsertionText(info.id)) << info.name;
        }
        if (!paired.count(info.id)) {
            EXPECT_FALSE(changed.count(info.id)) << info.name;
        }
    }
    // A second repair finds nothing to do, so repairing twice gives the same as repairing once.
    EXPECT_TRUE(RepairContrast(result.settings, level).changes.empty());
}

TEST(ContrastRepair, MendsRandomDesignsChangingOnlyWhatItMay)
{
    RandomColours random(51);
    double largestHueShift = 0;
    for (int i = 0; i < 2000; ++i) {
        // Only colours are drawn at random; settings of other types keep their defaults.
        SkinSettings design;
        for (const SettingInfo& info : SettingTable()) {
            if (info.type == SettingType::Colour)
                design.SetText(info.id, Text(random.Next()));
        }
        for (ContrastLevel level : {ContrastLevel::AA, ContrastLevel::AAA})
            ExpectSoundRepair(design, level, largestHueShift);
        // Stops at the first design that could not be made to pass instead of repeating the
        // message for the rest.
        if (HasFatalFailure())
            return;
    }
    // Puts the worst shift into the test report, where a drift towards the limit of 5 degrees
    // shows before it fails.
    RecordProperty("largestHueShift", std::to_string(largestHueShift));
}

TEST(ContrastRepair, LeavesAPassingDesignAsItIs)
{
    for (ContrastLevel level : {ContrastLevel::AA, ContrastLevel::AAA}) {
        // The design is made for the level it is then repaired at; one made for AA need not pass
        // at AAA.
        const SkinSettings design = MakeDesign({{0x2E, 0x7D, 0x32}, std::nullopt, DesignMode::Light, level});
        const ContrastRepairResult result = RepairContrast(design, level);
        EXPECT_TRUE(result.changes.empty());
        EXPECT_EQ(result.settings, design);
    }
}

TEST(ContrastRepair, MovesANearMissToTheNearestPassingGrey)
{
    // #777777 on white has about 4.48:1, just under the 4.5:1 of AA, and #767676 has about 4.54:1.
    // One step darker is therefore the smallest move that passes.
    SkinSettings design = MakeDesign({{0x2E, 0x7D, 0x32}, std::nullopt});
    for (S background : {S::MainBlockTextBg, S::NewsTextBg, S::ListRowColor1, S::ListRowColor2})
        design.SetText(background, "#FFFFFF");
    design.SetText(S::IndexBodyText, "#777777");
    // Makes sure the text fails on exactly the four white backgrounds, since the count of mends
    // below rests on it.
    ASSERT_EQ(CheckSkin(design).Failures().size(), 4u);

    const ContrastRepairResult result = RepairContrast(design);
    ASSERT_EQ(result.changes.size(), 1u);
    const ContrastChange& change = result.changes.front();
    EXPECT_EQ(change.setting, S::IndexBodyText);
    EXPECT_EQ(change.oldValue, "#777777");
    EXPECT_EQ(change.newValue, "#767676");
    // One moved text mends all four pairs, so no background has to change.
    EXPECT_EQ(change.mends.size(), 4u);
    EXPECT_NEAR(change.distance, 0.0031, 0.0005);
}

// The defaults put black text on black comment and list colours, and white input text on white.
TEST(ContrastRepair, MendsTheDefaults)
{
    // #757575 is the darkest grey that reaches 4.5:1 on black (about 4.56:1), so black texts stop
    // there. White input text comes from the other end and stops at #767676, the lightest grey
    // that passes on white.
    const ContrastRepairResult aa = RepairContrast(SkinSettings());
    EXPECT_TRUE(CheckSkin(aa.settings).Clean());
    // A grey of 4.5:1 on both black and white exists, so at AA every text passes alone.
    const std::map<std::string, std::string> expectedAa = {
        {"TitleText", "#000000 -> #757575"},       {"LinkText", "#000000 -> #757575"},
        {"LinkHoverText", "#000000 -> #757575"},   {"LinkVisitedText", "#000000 -> #757575"},
        {"IndexBodyText", "#000000 -> #757575"},   {"NormalBodyText", "#000000 -> #757575"},
        {"NoMenuBodyText", "#000000 -> #757575"},  {"ListHeadTextColor", "#000000 -> #757575"},
        {"InputText", "#FFFFFF -> #767676"},
    };
    EXPECT_EQ(ChangesOf(aa), expectedAa);

    // 7:1 on black needs a luminance of at least 0.30 and 7:1 on white one of at most 0.10, so no
    // single grey can serve both.
    const ContrastRepairResult aaa = RepairContrast(SkinSettings(), ContrastLevel::AAA);
    EXPECT_TRUE(CheckSkin(aaa.settings, ContrastLevel::AAA).Clean());
    // At AAA no grey passes on both: the black backgrounds under black text move.
    const std::map<std::string, std::string> expectedAaa = {
        {"CommentHeadColor", "#000000 -> #959595"}, {"CommentBodyColor", "#000000 -> #959595"},
        {"ListRowColor1", "#000000 -> #959595"},    {"ListRowColor2", "#000000 -> #959595"},
        {"ListHeadTextColor", "#000000 -> #959595"}, {"InputText", "#FFFFFF -> #595959"},
    };
    EXPECT_EQ(ChangesOf(aaa), expectedAaa);
}

TEST(ContrastRepair, KeepsValuesThatAreNoColour)
{
    SkinSettings design;
    // Neither this value nor the empty one below can be read as a colour, so there is nothing to
    // move and the text must come back untouched. The name "white" can be read, and is replaced.
    design.SetText(S::CommentBodyColor, "red;}");
    design.SetText(S::ListRowColor1, "");
    design.SetText(S::InputText, "white");
    const ContrastRepairResult result = RepairContrast(design);
    EXPECT_EQ(result.settings.Text(S::CommentBodyColor), "red;}");
    EXPECT_EQ(result.settings.Text(S::ListRowColor1), "");
    EXPECT_NE(result.settings.Text(S::InputText), "white");
    // Pairs with an unreadable colour are still in the report, but must not be rated as failing.
    for (const RatedPair& rated : CheckSkin(result.settings).pairs)
        EXPECT_NE(rated.verdict, PairVerdict::Fail);
}

}  // namespace
}  // namespace kelvora
