#include "design/ContrastRepair.h"

#include "design/ContrastFit.h"
#include "design/OkLab.h"
#include "settings/ColourText.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>

namespace kelvora {
namespace {

constexpr RgbColour kBlack {0, 0, 0};
constexpr RgbColour kWhite {255, 255, 255};

// Rounds of nearest moves before the colours part sides; designs settle in one or two.
constexpr int kNearestRounds = 3;
// Rounds of the last resort; a design that two do not settle has texts that no background passes with.
constexpr int kLastResortRounds = 4;


std::size_t Index(SettingId id)
{
    return static_cast<std::size_t>(id);
}

class Repair {
public:
    Repair(const SkinSettings& settings, ContrastLevel level) : level_(level)
    {
        for (const SettingInfo& info : SettingTable()) {
            if (info.type == SettingType::Colour)
                colours_[Index(info.id)] = ReadCssColour(settings.Text(info.id));
        }
        original_ = colours_;
    }

    void Run()
    {
        ChooseMovable(Failing());
        ChooseSides();
        for (int round = 0; round < kNearestRounds && !Failing().empty(); ++round)
            NearestRound();
        if (!Failing().empty())
            PartSides();
        if (!Failing().empty())
            LastResort();
        if (!Failing().empty())
            BreakTheRule();
    }

    std::optional<RgbColour> Original(SettingId id) const { return original_[Index(id)]; }
    std::optional<RgbColour> Current(SettingId id) const { return colours_[Index(id)]; }

    std::vector<const ContrastPair*> Failing() const
    {
        std::vector<const ContrastPair*> failing;
        for (const ContrastPair& pair : ContrastPairs()) {
            if (Fails(pair))
                failing.push_back(&pair);
        }
        return failing;
    }

private:
    bool Fails(const ContrastPair& pair) const
    {
        const std::optional<RgbColour>& text = colours_[Index(pair.text)];
        const std::optional<RgbColour>& background = colours_[Index(pair.background)];
        return text && background && ContrastRatio(*text, *background) < pair.Minimum(level_);
    }

    // What the colour needs of every rated pair it takes part in, from the other side.
    std::vector<ContrastNeed> NeedsOf(SettingId id) const
    {
        std::vector<ContrastNeed> needs;
        for (const ContrastPair& pair : ContrastPairs()) {
            const SettingId other = pair.text == id ? pair.background : pair.background == id ? pair.text : id;
            if (other != id && colours_[Index(other)])
                needs.push_back(NeedOf(*colours_[Index(other)], pair.Minimum(level_)));
        }
        return needs;
    }

    OkLch Lch(SettingId id) const { return ToOkLch(ToOkLab(*colours_[Index(id)])); }

    bool Move(SettingId id, std::span<const ContrastNeed> needs)
    {
        const std::optional<RgbColour> found = NearestPassing(Lch(id), needs);
        if (found)
            colours_[Index(id)] = *found;
        return found.has_value();
    }

    // Each text of a failing pair takes the nearest colour that passes on all its backgrounds;
    // where none does, its failing backgrounds take the nearest that passes with all their texts.
    void NearestRound()
    {
        std::set<SettingId> texts;
        for (const ContrastPair* pair : Failing())
            texts.insert(pair->text);
        for (SettingId text : texts) {
            if (MeetsAll(FastLuminance(*colours_[Index(text)]), NeedsOf(text)) || Move(text, NeedsOf(text)))
                continue;
            for (const ContrastPair& pair : ContrastPairs()) {
                if (pair.text == text && Fails(pair) && movable_[Index(pair.background)])
                    Move(pair.background, NeedsOf(pair.background));
            }
        }
    }

    // Where the nearest colours do not settle, texts lie both darker and lighter than
    // backgrounds they share. Each colour then moves one way only, towards its side: a text
    // darker where its pairs mostly stand so, a background the other way. Every move ends a
    // failure and no colour comes back, so this ends.
    void PartSides()
    {
        for (bool moved = true; moved;) {
            moved = false;
            for (const ContrastPair* pair : Failing()) {
                if (!Fails(*pair))
                    continue;
                const bool darkText = darkTexts_[Index(pair->text)];
                const FitDirection textWay = darkText ? FitDirection::Darker : FitDirection::Lighter;
                const FitDirection backgroundWay =
                    lightBackgrounds_[Index(pair->background)] ? FitDirection::Lighter : FitDirection::Darker;
                const double minimum = pair->Minimum(level_);
                std::vector<ContrastNeed> onThisAndFixed = NeedsOnFixed(pair->text);
                onThisAndFixed.push_back(NeedOf(*colours_[Index(pair->background)], minimum));
                std::vector<ContrastNeed> roomAndFixed = NeedsOnFixed(pair->text);
                roomAndFixed.push_back(NeedOf(darkText ? kWhite : kBlack, minimum));
                const std::array withThisText {NeedOf(*colours_[Index(pair->text)], minimum)};
                // The least first: one colour passing all its pairs, then this pair alone, then
                // the text moving far enough that a background can pass with it at all.
                moved = MoveOneWay(pair->text, NeedsOf(pair->text), textWay)
                    || MoveOneWay(pair->background, NeedsOf(pair->background), backgroundWay)
                    || MoveOneWay(pair->text, onThisAndFixed, textWay)
                    || MoveOneWay(pair->background, withThisText, backgroundWay)
                    || MoveOneWay(pair->text, roomAndFixed, textWay) || moved;
            }
        }
    }

    bool MoveOneWay(SettingId id, std::span<const ContrastNeed> needs, FitDirection way)
    {
        if (!movable_[Index(id)] || MeetsAll(FastLuminance(*colours_[Index(id)]), needs))
            return false;
        const std::optional<RgbColour> found = NearestPassing(Lch(id), needs, way);
        if (!found || *found == *colours_[Index(id)])
            return false;
        colours_[Index(id)] = *found;
        return true;
    }

    // What a text needs of those of its backgrounds that may not move.
    std::vector<ContrastNeed> NeedsOnFixed(SettingId text) const
    {
        std::vector<ContrastNeed> needs;
        for (const ContrastPair& pair : ContrastPairs()) {
            if (pair.text == text && !movable_[Index(pair.background)] && colours_[Index(pair.background)])
                needs.push_back(NeedOf(*colours_[Index(pair.background)], pair.Minimum(level_)));
        }
        return needs;
    }

    // What may move: the colours of failing pairs and the texts drawn on their backgrounds.
    void ChooseMovable(const std::vector<const ContrastPair*>& failing)
    {
        for (const ContrastPair* pair : failing) {
            movable_[Index(pair->text)] = true;
            movable_[Index(pair->background)] = true;
        }
        for (const ContrastPair& pair : ContrastPairs()) {
            for (const ContrastPair* failed : failing) {
                if (failed->background == pair.background)
                    movable_[Index(pair.text)] = true;
            }
        }
    }

    // Which way round each text stands to its backgrounds, for all the texts that share
    // backgrounds with it, directly or through others: darker, where most of their pairs have
    // the text darker (or as dark), else lighter.
    void ChooseSides()
    {
        std::array<std::size_t, kSettingCount> group {};
        for (std::size_t i = 0; i < kSettingCount; ++i)
            group[i] = i;
        auto root = [&](std::size_t i) {
            while (group[i] != i)
                i = group[i] = group[group[i]];
            return i;
        };
        for (const ContrastPair& pair : ContrastPairs())
            group[root(Index(pair.text))] = root(Index(pair.background));
        std::array<int, kSettingCount> darkerVotes {};
        for (const ContrastPair& pair : ContrastPairs()) {
            const std::optional<RgbColour>& text = colours_[Index(pair.text)];
            const std::optional<RgbColour>& background = colours_[Index(pair.background)];
            // A pair that may not change tells the side more surely than one that fails.
            const int weight = movable_[Index(pair.text)] || movable_[Index(pair.background)] ? 1 : 100;
            if (text && background)
                darkerVotes[root(Index(pair.text))] +=
                    FastLuminance(*text) <= FastLuminance(*background) ? weight : -weight;
        }
        for (const ContrastPair& pair : ContrastPairs())
            darkGroups_[Index(pair.text)] = darkGroups_[Index(pair.background)] = darkerVotes[root(Index(pair.text))] >= 0;
        std::array<int, kSettingCount> fixedVotes {};
        for (const ContrastPair& pair : ContrastPairs()) {
            const std::optional<RgbColour>& text = colours_[Index(pair.text)];
            const std::optional<RgbColour>& background = colours_[Index(pair.background)];
            if (text && background && !movable_[Index(pair.background)])
                fixedVotes[Index(pair.text)] += FastLuminance(*text) <= FastLuminance(*background) ? 1 : -1;
        }
        // A text drawn on backgrounds that may not move takes their side; from those texts the
        // sides spread through the backgrounds that may move to the texts drawn on them, and
        // so on. Texts that none reaches take the side of most pairs around them.
        std::array<int, kSettingCount> side {};  // 1 dark (texts) or light (backgrounds), -1 the other, 0 none yet
        std::vector<SettingId> reached;
        for (const ContrastPair& pair : ContrastPairs()) {
            const int votes = fixedVotes[Index(pair.text)];
            if (votes != 0 && side[Index(pair.text)] == 0) {
                side[Index(pair.text)] = votes > 0 ? 1 : -1;
                reached.push_back(pair.text);
            }
        }
        for (std::size_t next = 0; next < reached.size(); ++next) {
            const SettingId from = reached[next];
            for (const ContrastPair& pair : ContrastPairs()) {
                const SettingId to = pair.text == from ? pair.background : pair.background == from ? pair.text : from;
                if (to == from || !movable_[Index(to)] || side[Index(to)] != 0 || !colours_[Index(to)])
                    continue;
                side[Index(to)] = side[Index(from)];
                reached.push_back(to);
            }
        }
        for (const ContrastPair& pair : ContrastPairs()) {
            const bool groupDark = darkGroups_[Index(pair.text)];
            darkTexts_[Index(pair.text)] = side[Index(pair.text)] != 0 ? side[Index(pair.text)] > 0 : groupDark;
            lightBackgrounds_[Index(pair.background)] =
                side[Index(pair.background)] != 0 ? side[Index(pair.background)] > 0 : groupDark;
        }
    }

    // Should rounds not settle, the texts of each failing pair, and every other text on a
    // background of one that may move, go to the end of their side, black or white: further
    // from every background on that side, so a text still passes each background that may not
    // move. A text whose fixed backgrounds lie on both sides of it goes back to its own colour,
    // which passed them all. Each background that may move then takes the nearest colour that
    // passes with its texts, where one does.
    void LastResort()
    {
        for (int round = 0; round < kLastResortRounds && !Failing().empty(); ++round) {
            std::set<SettingId> texts;
            std::set<SettingId> backgrounds;
            for (const ContrastPair* pair : Failing()) {
                texts.insert(pair->text);
                if (movable_[Index(pair->background)])
                    backgrounds.insert(pair->background);
            }
            for (const ContrastPair& pair : ContrastPairs()) {
                if (backgrounds.count(pair.background) && colours_[Index(pair.text)])
                    texts.insert(pair.text);
            }
            for (SettingId text : texts) {
                if (movable_[Index(text)])
                    colours_[Index(text)] = PinnedByFixed(text) ? *original_[Index(text)] : darkTexts_[Index(text)] ? kBlack : kWhite;
            }
            for (SettingId background : backgrounds)
                Move(background, NeedsOf(background));
        }
    }

    // Where the fixed backgrounds leave a text no colour that passes, black text on white (or
    // white on black where texts are lighter) ends every failure, backgrounds in no failing pair
    // included: a text only ever becomes its end and a background the other, so this ends.
    void BreakTheRule()
    {
        for (std::vector<const ContrastPair*> failing = Failing(); !failing.empty(); failing = Failing()) {
            for (const ContrastPair* pair : failing) {
                const bool darkText = darkGroups_[Index(pair->text)];
                colours_[Index(pair->text)] = darkText ? kBlack : kWhite;
                colours_[Index(pair->background)] = darkText ? kWhite : kBlack;
            }
        }
    }

    // Whether the text is drawn on backgrounds that may not move on both sides of its own colour.
    bool PinnedByFixed(SettingId text) const
    {
        bool darker = false;
        bool lighter = false;
        for (const ContrastPair& pair : ContrastPairs()) {
            if (pair.text != text || movable_[Index(pair.background)] || !colours_[Index(pair.background)]
                || !original_[Index(text)])
                continue;
            (FastLuminance(*original_[Index(text)]) <= FastLuminance(*colours_[Index(pair.background)]) ? darker
                                                                                                      : lighter) = true;
        }
        return darker && lighter;
    }

    ContrastLevel level_;
    std::array<bool, kSettingCount> darkTexts_ {};
    std::array<bool, kSettingCount> lightBackgrounds_ {};
    std::array<bool, kSettingCount> darkGroups_ {};  // of texts and backgrounds: whether texts are darker
    std::array<bool, kSettingCount> movable_ {};
    std::array<std::optional<RgbColour>, kSettingCount> colours_ {};
    std::array<std::optional<RgbColour>, kSettingCount> original_ {};
};

}  // namespace

ContrastRepairResult RepairContrast(const SkinSettings& settings, ContrastLevel level)
{
    Repair repair(settings, level);
    const std::vector<const ContrastPair*> failingBefore = repair.Failing();
    repair.Run();
    ContrastRepairResult result {settings, {}};
    for (const SettingInfo& info : SettingTable()) {
        const std::optional<RgbColour> before = repair.Original(info.id);
        const std::optional<RgbColour> after = repair.Current(info.id);
        if (!before || *before == *after)
            continue;
        ContrastChange change {info.id, settings.Text(info.id),
                               ColourToText(ColourValue(after->red, after->green, after->blue)),
                               OkLabDistance(ToOkLab(*before), ToOkLab(*after)), {}};
        bool background = false;
        for (const ContrastPair& pair : ContrastPairs())
            background = background || pair.background == info.id;
        for (const ContrastPair* pair : failingBefore) {
            if (pair->text == info.id || pair->background == info.id)
                change.mends.push_back(pair);
        }
        change.forced = background && change.mends.empty();
        result.settings.SetText(info.id, change.newValue);
        result.changes.push_back(std::move(change));
    }
    return result;
}

}  // namespace kelvora
