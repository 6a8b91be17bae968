#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Line alignment, for reading skins back and merging runs; internal to reading/.
namespace kelvora::linediff {

// A run of lines where two texts differ: lines [fromBegin, fromEnd) of the first stand
// where lines [toBegin, toEnd) of the second do. Indices are 0-based.
struct Hunk {
    std::size_t fromBegin = 0;
    std::size_t fromEnd = 0;
    std::size_t toBegin = 0;
    std::size_t toEnd = 0;
};

// How many lines are the same at the start (head) and, of the rest, at the end (tail).
struct CommonEnds {
    std::size_t head = 0;
    std::size_t tail = 0;
};

// The lines the same at both ends, head first; same(i, j) tells whether line i of the first
// and line j of the second count as the same line.
template <typename Same> CommonEnds CommonEndsOf(std::size_t fromCount, std::size_t toCount, Same&& same)
{
    CommonEnds ends;
    while (ends.head < fromCount && ends.head < toCount && same(ends.head, ends.head))
        ++ends.head;
    while (ends.tail < fromCount - ends.head && ends.tail < toCount - ends.head
           && same(fromCount - 1 - ends.tail, toCount - 1 - ends.tail))
        ++ends.tail;
    return ends;
}

// The most edits a middle may need to be lined up by following its lines, comparing few of
// them: a person's edits to a skin mostly stay below it.
inline constexpr std::size_t kQuickEdits = 256;

// The most pairs of lines a middle that needs more edits may have, each of them compared
// once: even ten thousand lines pasted into a template of a few hundred stay below it.
inline constexpr std::size_t kMiddleDiffBudget = std::size_t {1} << 22;

// The hunks between the common ends: a shortest edit script of the middle, with no
// allocation per line. Up to kQuickEdits edits by Myers' greedy algorithm, in memory that
// grows with the edits alone; past that by Hirschberg's divide and conquer, in memory linear
// in the lines and one bit a pair; one hunk for the whole middle when it holds more than
// kMiddleDiffBudget pairs. The comparison goes through a plain function and its context.
using SameLine = bool (*)(const void* context, std::size_t from, std::size_t to);
std::vector<Hunk> MiddleHunks(std::size_t fromCount, std::size_t toCount, CommonEnds ends, SameLine same,
                              const void* context);

// The hunks of a shortest edit script from one list of lines to another, in order. Lines the
// same at both ends are taken as they stand, so the diff only sees the part between the first
// and the last difference; a document without hand edits never reaches it.
template <typename Same> std::vector<Hunk> Hunks(std::size_t fromCount, std::size_t toCount, const Same& same)
{
    const CommonEnds ends = CommonEndsOf(fromCount, toCount, same);
    return MiddleHunks(
        fromCount, toCount, ends,
        [](const void* context, std::size_t from, std::size_t to) {
            return (*static_cast<const Same*>(context))(from, to);
        },
        &same);
}

// The same for lines compared as text: of a document, or any list of lines.
template <typename Lines> std::vector<Hunk> Hunks(const Lines& from, const Lines& to)
{
    return Hunks(from.size(), to.size(), [&](std::size_t i, std::size_t j) { return from[i] == to[j]; });
}

}  // namespace kelvora::linediff
