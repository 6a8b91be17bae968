/*
 * Splits a document into decoded lines and turns the hunks between two such lists into blocks for
 * a unified diff. Neighbouring hunks are grouped first, then the block's range is widened by the
 * context, and last its lines are listed in order: kept, removed, added.
 */
#include "reading/ChangedLines.h"

#include "reading/LineDiff.h"
#include "saving/Iso88592.h"

#include <algorithm>

namespace kelvora {

std::vector<std::string> DocumentTextLines(const std::string& bytes)
{
    const std::string text = DecodeIso88592(bytes);
    std::vector<std::string> lines;
    // A line end closes a line and opens none: "a\r\nb\n" gives "a" and "b", and empty bytes give
    // no lines.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string line = text.substr(start, end - start);
        if (line.ends_with('\r'))
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

std::vector<ChangeBlock> ChangeBlocks(const std::vector<std::string>& from, const std::vector<std::string>& to,
                                      std::size_t context)
{
    const std::vector<linediff::Hunk> hunks = linediff::Hunks(from, to);
    std::vector<ChangeBlock> blocks;
    for (std::size_t i = 0; i < hunks.size();) {
        // Hunks whose contexts would touch or overlap go into one block.
        std::size_t j = i;
        // With a context of 3, six same lines between two hunks still join them, while seven start
        // a new block and leave one line unshown.
        while (j + 1 < hunks.size() && hunks[j + 1].fromBegin - hunks[j].fromEnd <= 2 * context)
            ++j;
        const std::size_t fromStart = hunks[i].fromBegin >= context ? hunks[i].fromBegin - context : 0;
        const std::size_t fromStop = std::min(from.size(), hunks[j].fromEnd + context);
        // Lines next to a hunk are the same on both sides, so both ranges widen by the same count:
        // a hunk at 10 and 12 with context 3 starts its block at 7 and 9.
        const std::size_t toStart = hunks[i].toBegin - (hunks[i].fromBegin - fromStart);
        const std::size_t toStop = hunks[j].toEnd + (fromStop - hunks[j].fromEnd);
        ChangeBlock block {fromStart, fromStop - fromStart, toStart, toStop - toStart, {}};
        const auto add = [&](ChangedLine::Kind kind, std::size_t index, const std::string& text) {
            block.lines.push_back({kind, index + 1, text});
        };
        // The next old line to show; after each hunk it jumps past the removed lines, so none is
        // listed again as kept.
        std::size_t line = fromStart;
        for (std::size_t k = i; k <= j; ++k) {
            for (; line < hunks[k].fromBegin; ++line)
                add(ChangedLine::Kind::Kept, line, from[line]);
            for (std::size_t x = hunks[k].fromBegin; x < hunks[k].fromEnd; ++x)
                add(ChangedLine::Kind::Removed, x, from[x]);
            for (std::size_t x = hunks[k].toBegin; x < hunks[k].toEnd; ++x)
                add(ChangedLine::Kind::Added, x, to[x]);
            line = hunks[k].fromEnd;
        }
        for (; line < fromStop; ++line)
            add(ChangedLine::Kind::Kept, line, from[line]);
        blocks.push_back(std::move(block));
        i = j + 1;
    }
    return blocks;
}

}  // namespace kelvora
