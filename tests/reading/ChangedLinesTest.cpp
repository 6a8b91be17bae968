/*
 * Checks ChangeBlocks by comparing a printed form of its blocks with expected text, and
 * DocumentTextLines by comparing the decoded lines. Numbered builds plain texts that a case alters
 * in a line or two, and Shown turns the resulting blocks into one string, so a single comparison
 * covers block ranges, marks, line numbers and texts. Starts in a block header count from 0, while
 * the numbers printed on the lines count from 1.
 */
#include "reading/ChangedLines.h"

#include <gtest/gtest.h>

namespace kelvora {
namespace {

// A block as the unified diff prints it: "@@ from,count to,count" and a line a mark and text.
std::string Shown(const std::vector<ChangeBlock>& blocks)
{
    std::string text;
    for (const ChangeBlock& block : blocks) {
        text += "@@ " + std::to_string(block.fromStart) + "," + std::to_string(block.fromCount) + " "
            + std::to_string(block.toStart) + "," + std::to_string(block.toCount) + "\n";
        for (const ChangedLine& line : block.lines) {
            const char mark = line.kind == ChangedLine::Kind::Removed ? '-'
                : line.kind == ChangedLine::Kind::Added               ? '+'
                                                                      : ' ';
            text += mark + std::to_string(line.number) + " " + line.text + "\n";
        }
    }
    return text;
}

std::vector<std::string> Numbered(std::size_t count)
{
    std::vector<std::string> lines;
    for (std::size_t i = 1; i <= count; ++i)
        lines.push_back(std::string("l").append(std::to_string(i)));
    return lines;
}

TEST(ChangedLines, BlocksHoldEachChangeWithItsContextAndJoinWhereContextsMeet)
{
    struct Case {
        const char* what;
        std::vector<std::string> from;
        std::vector<std::string> to;
        std::size_t context;
        std::string shown;
    };
    std::vector<std::string> far = Numbered(20);
    far[1] = "x";
    far[17] = "y";
    std::vector<std::string> near = Numbered(12);
    near[2] = "x";
    near[8] = "y";
    const std::vector<Case> cases {
        {"the same lines", Numbered(5), Numbered(5), 3, ""},
        {"a line changed at the start", Numbered(5), {"x", "l2", "l3", "l4", "l5"}, 1, "@@ 0,2 0,2\n-1 l1\n+1 x\n 2 l2\n"},
        {"a line added at the end", Numbered(2), {"l1", "l2", "l3"}, 3, "@@ 0,2 0,3\n 1 l1\n 2 l2\n+3 l3\n"},
        {"everything new", {}, {"a", "b"}, 3, "@@ 0,0 0,2\n+1 a\n+2 b\n"},
        {"two changes far apart", Numbered(20), far, 1,
         "@@ 0,3 0,3\n 1 l1\n-2 l2\n+2 x\n 3 l3\n@@ 16,3 16,3\n 17 l17\n-18 l18\n+18 y\n 19 l19\n"},
        {"two changes whose contexts meet", Numbered(12), near, 3,
         "@@ 0,12 0,12\n 1 l1\n 2 l2\n-3 l3\n+3 x\n 4 l4\n 5 l5\n 6 l6\n 7 l7\n 8 l8\n-9 l9\n+9 y\n 10 l10\n 11 l11\n 12 l12\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Shown(ChangeBlocks(c.from, c.to, c.context)), c.shown) << c.what;
}

TEST(ChangedLines, DocumentLinesAreDecodedWithoutTheirLineEnds)
{
    EXPECT_EQ(DocumentTextLines("a\r\n\xB1\xE6\r\nlast"), (std::vector<std::string> {"a", "\u0105\u0107", "last"}));
    // A line end closes its line and opens no further one, so the final newline adds no empty
    // line.
    EXPECT_EQ(DocumentTextLines("one\ntwo\n"), (std::vector<std::string> {"one", "two"}));
    EXPECT_EQ(DocumentTextLines("\r\n\r\n"), (std::vector<std::string> {"", ""}));
    EXPECT_TRUE(DocumentTextLines("").empty());
}

}  // namespace
}  // namespace kelvora
