#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Line alignment over dtl, for reading skins back and merging runs; internal to reading/.
namespace kelvora::linediff {

// A run of lines where two texts differ: lines [fromBegin, fromEnd) of the first stand
// where lines [toBegin, toEnd) of the second do. Indices are 0-based.
struct Hunk {
    std::size_t fromBegin = 0;
    std::size_t fromEnd = 0;
    std::size_t toBegin = 0;
    std::size_t toEnd = 0;
};

// The hunks of a shortest edit script from one list of lines to another, in order; same(i, j)
// tells whether line i of the first and line j of the second count as the same line.
std::vector<Hunk> Hunks(std::size_t fromCount, std::size_t toCount,
                        const std::function<bool(std::size_t, std::size_t)>& same);

// The same for lines compared as text.
std::vector<Hunk> Hunks(const std::vector<std::string>& from, const std::vector<std::string>& to);

}  // namespace kelvora::linediff
