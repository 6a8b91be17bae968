#include "design/ContrastRepair.h"

#include "RandomColours.h"
#include "design/BrandDesign.h"
#include "design/OkLab.h"
#include "settings/ColourText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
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

// Designs as people write them: a few colours used again and again, near-greys, and every form
// a colour takes (#RRGGBB in either case, #RGB, rgb(), names), from a fixed seed.
class RandomDesigns {
public:
    explicit RandomDesigns(std::uint32_t seed) : engine_(seed) {}

    SkinSettings Next()
    {
        std::vector<RgbColour> palette(Pick(2, 9));
        for (RgbColour& colour : palette)
            colour = Colour();
        SkinSettings design;
        for (const SettingInfo& info : SettingTable()) {
            if (info.type == SettingType::Colour)
                design.SetText(info.id, Written(palette[Pick(0, palette.size() - 1)]));
        }
        return design;
    }

private:
    std::size_t Pick(std::size_t low, std::size_t high)
    {
        return std::uniform_int_distribution<std::size_t>(low, high)(engine_);
    }

    std::uint8_t Channel() { return static_cast<std::uint8_t>(Pick(0, 255)); }

    RgbColour Colour()
    {
        static constexpr RgbColour kCommon[] = {{255, 255, 255}, {0, 0, 0}, {0xEE, 0xEE, 0xEE}, {0x33, 0x33, 0x33},
                                                {0x77, 0x77, 0x77}, {0xC0, 0xC0, 0xC0}};
        switch (Pick(0, 3)) {
        case 0:
            return kCommon[Pick(0, std::size(kCommon) - 1)];
        case 1: {
            // A grey, or within a few steps of one.
            const int grey = static_cast<int>(Pick(0, 255));
            auto near = [&] { return static_cast<std::uint8_t>(std::clamp(grey + static_cast<int>(Pick(0, 6)) - 3, 0, 255)); };
            return {near(), near(), near()};
        }
        default:
            return {Channel(), Channel(), Channel()};
        }
    }

    std::string Written(RgbColour colour)
    {
        char text[32];
        switch (Pick(0, 4)) {
        case 0:
            std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.red, colour.green, colour.blue);
            return text;
        case 1:
            if (colour.red % 17 == 0 && colour.green % 17 == 0 && colour.blue % 17 == 0) {
                std::snprintf(text, sizeof text, "#%X%X%X", colour.red / 17, colour.green / 17, colour.blue / 17);
                return text;
            }
            break;
        case 2:
            std::snprintf(text, sizeof text, "rgb(%d, %d, %d)", colour.red, colour.green, colour.blue);
            return text;
        case 3:
            for (const auto& [name, named] : {std::pair {"white", RgbColour {255, 255, 255}},
                                              std::pair {"black", RgbColour {0, 0, 0}},
                                              std::pair {"silver", RgbColour {0xC0, 0xC0, 0xC0}}}) {
                if (named == colour)
                    return name;
            }
            break;
        }
        return Text(colour);
    }

    std::mt19937 engine_;
};

// What the rules let a repair change: the colours of failing pairs, and a text drawn on a
// background that moved. Nothing else, and a background in no failing pair least of all.
void ExpectOnlyWhatTheRulesAllow(const SkinSettings& design, const ContrastRepairResult& result, ContrastLevel level)
{
    std::set<S> failing;
    for (const RatedPair& rated : CheckSkin(design, level).Failures()) {
        failing.insert(rated.pair->text);
        failing.insert(rated.pair->background);
    }
    std::set<S> changed;
    for (const ContrastChange& change : result.changes)
        changed.insert(change.setting);
    for (S id : changed) {
        bool followsAMovedBackground = false;
        for (const ContrastPair& pair : ContrastPairs())
            followsAMovedBackground = followsAMovedBackground || (pair.text == id && changed.count(pair.background));
        const bool forced = std::any_of(result.changes.begin(), result.changes.end(),
                                        [id](const ContrastChange& c) { return c.setting == id && c.forced; });
        EXPECT_TRUE(failing.count(id) || followsAMovedBackground || forced)
            << InfoOf(id).name << " " << design.Text(id) << " -> " << result.settings.Text(id);
        EXPECT_EQ(forced, !failing.count(id) && !followsAMovedBackground) << InfoOf(id).name;
    }
    for (const SettingInfo& info : SettingTable()) {
        if (!changed.count(info.id)) {
            EXPECT_EQ(result.settings.InsertionText(info.id), design.InsertionText(info.id)) << info.name;
        }
    }
}

// 1000 designs as written, at both levels: every result passes, a second repair changes
// nothing, and nothing moves but what the rules allow. Seed 21 holds the design (number 175)
// whose black ListRowColor2, in no failing pair, the repair once turned white.
TEST(ContrastRepair, MendsDesignsAsWrittenChangingOnlyWhatTheRulesAllow)
{
    RandomDesigns designs(21);
    int forcedAtAaa = 0;
    for (int i = 0; i < 1000; ++i) {
        const SkinSettings design = designs.Next();
        for (ContrastLevel level : {ContrastLevel::AA, ContrastLevel::AAA}) {
            SCOPED_TRACE("design " + std::to_string(i) + (level == ContrastLevel::AA ? " at AA" : " at AAA"));
            const ContrastRepairResult result = RepairContrast(design, level);
            EXPECT_TRUE(CheckSkin(result.settings, level).Failures().empty());
            ExpectOnlyWhatTheRulesAllow(design, result, level);
            EXPECT_TRUE(RepairContrast(result.settings, level).changes.empty());
            const bool forced =
                std::any_of(result.changes.begin(), result.changes.end(), [](const ContrastChange& c) { return c.forced; });
            // At AA a grey passes on black and on white alike: no text is ever left without a colour.
            EXPECT_FALSE(forced && level == ContrastLevel::AA);
            forcedAtAaa += forced;
        }
        if (HasFailure())
            return;
    }
    // A text pinned dark by one fixed background and light by another, sharing a third with the
    // other, has no colour at 7:1: rare, and each such move is marked.
    EXPECT_LE(forcedAtAaa, 5);
    RecordProperty("forcedAtAAA", forcedAtAaa);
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
