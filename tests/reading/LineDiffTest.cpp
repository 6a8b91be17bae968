#include "reading/LineDiff.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace kelvora::linediff {
namespace {

using Lines = std::vector<std::string>;

// The length of a longest common subsequence, the plain way.
std::size_t CommonLength(const Lines& from, const Lines& to)
{
    std::vector<std::vector<std::size_t>> length(from.size() + 1, std::vector<std::size_t>(to.size() + 1, 0));
    for (std::size_t i = from.size(); i-- > 0;) {
        for (std::size_t j = to.size(); j-- > 0;)
            length[i][j] = from[i] == to[j] ? length[i + 1][j + 1] + 1 : std::max(length[i + 1][j], length[i][j + 1]);
    }
    return length[0][0];
}

// The lines the hunks leave in common, after checking that they are in order, that each
// hunk changes something, and that the lines between them are the same.
std::size_t CommonLinesOf(const std::vector<Hunk>& hunks, const Lines& from, const Lines& to)
{
    std::size_t i = 0;
    std::size_t j = 0;
    std::size_t common = 0;
    const auto commonUpTo = [&](std::size_t fromEnd, std::size_t toEnd) {
        EXPECT_EQ(fromEnd - i, toEnd - j) << "unequal runs between hunks";
        for (; i < fromEnd && j < toEnd; ++i, ++j, ++common)
            EXPECT_EQ(from[i], to[j]) << "lines " << i << " and " << j << " kept in common";
    };
    for (const Hunk& hunk : hunks) {
        EXPECT_TRUE(hunk.fromBegin < hunk.fromEnd || hunk.toBegin < hunk.toEnd) << "an empty hunk";
        EXPECT_LE(hunk.fromBegin, hunk.fromEnd);
        EXPECT_LE(hunk.toBegin, hunk.toEnd);
        commonUpTo(hunk.fromBegin, hunk.toBegin);
        i = hunk.fromEnd;
        j = hunk.toEnd;
    }
    commonUpTo(from.size(), to.size());
    return common;
}

Lines RandomLines(std::mt19937& random, std::size_t count, int alphabet)
{
    std::uniform_int_distribution<int> letter(0, alphabet - 1);
    Lines lines;
    for (std::size_t k = 0; k < count; ++k)
        lines.push_back(std::string(1, static_cast<char>('a' + letter(random))));
    return lines;
}

// Texts of few distinct lines have many shortest edit scripts and many ties; the diff finds
// one of them, whatever the sizes.
TEST(LineDiff, FindsAShortestEditScript)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> size(0, 40);
    for (int trial = 0; trial < 2000; ++trial) {
        const int alphabet = 1 + trial % 6;
        const Lines from = RandomLines(random, size(random), alphabet);
        const Lines to = RandomLines(random, size(random), alphabet);
        const std::vector<Hunk> hunks = Hunks(from, to);
        ASSERT_EQ(CommonLinesOf(hunks, from, to), CommonLength(from, to)) << "trial " << trial;
    }
    // Texts far apart, past what following the lines finds.
    std::uniform_int_distribution<std::size_t> longer(kQuickEdits, 3 * kQuickEdits);
    for (int trial = 0; trial < 40; ++trial) {
        const Lines from = RandomLines(random, longer(random), 2 + trial % 8);
        const Lines to = RandomLines(random, longer(random), 2 + trial % 8);
        ASSERT_EQ(CommonLinesOf(Hunks(from, to), from, to), CommonLength(from, to)) << "long trial " << trial;
    }
}

TEST(LineDiff, ShapesOfInput)
{
    const Lines templateLines {"<style>", "a { }", "b { }", "", "c { }", "</style>"};
    const Lines repeated(5000, "b { }");
    const Lines blanks(3000, "");
    Lines edited = templateLines;
    edited.insert(edited.begin() + 2, 2000, "pasted");
    struct Case {
        const char* what;
        const Lines& from;
        const Lines& to;
        std::size_t hunks;
    } cases[] = {
        {"one line repeated", templateLines, repeated, 2},
        {"only empty lines", templateLines, blanks, 2},
        {"thousands of lines pasted in", templateLines, edited, 1},
        {"the same", templateLines, templateLines, 0},
    };
    for (const Case& c : cases) {
        const std::vector<Hunk> hunks = Hunks(c.from, c.to);
        EXPECT_EQ(CommonLinesOf(hunks, c.from, c.to), CommonLength(c.from, c.to)) << c.what;
        EXPECT_EQ(hunks.size(), c.hunks) << c.what;
    }
}

// A middle that needs many edits and holds more pairs than the budget counts as replaced
// whole, after comparing far fewer lines than it has pairs.
TEST(LineDiff, AMiddleOverTheBudgetIsOneHunk)
{
    const std::size_t fromCount = 1000;
    const std::size_t toCount = kMiddleDiffBudget / fromCount + 10;
    std::size_t compared = 0;
    const std::vector<Hunk> hunks = Hunks(fromCount, toCount, [&](std::size_t i, std::size_t j) {
        ++compared;
        return i == 0 && j == 0;
    });
    ASSERT_EQ(hunks.size(), 1u);
    EXPECT_EQ(hunks[0].fromBegin, 1u);
    EXPECT_EQ(hunks[0].fromEnd, fromCount);
    EXPECT_EQ(hunks[0].toBegin, 1u);
    EXPECT_EQ(hunks[0].toEnd, toCount);
    EXPECT_LE(compared, (kQuickEdits + 1) * (kQuickEdits + 2));
}

// Few edits in long texts are found comparing few lines.
TEST(LineDiff, FewEditsCompareFewLines)
{
    Lines from;
    for (int i = 0; i < 20000; ++i)
        from.push_back("line " + std::to_string(i));
    Lines to = from;
    to[5000] = "changed";
    to.insert(to.begin() + 12000, "inserted");
    to.erase(to.begin() + 15000);
    std::size_t compared = 0;
    const std::vector<Hunk> hunks = Hunks(from.size(), to.size(), [&](std::size_t i, std::size_t j) {
        ++compared;
        return from[i] == to[j];
    });
    EXPECT_EQ(CommonLinesOf(hunks, from, to), from.size() - 2);
    EXPECT_EQ(hunks.size(), 3u);
    EXPECT_LT(compared, 20 * from.size());
}

}  // namespace
}  // namespace kelvora::linediff
