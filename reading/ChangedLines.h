#pragma once

#include <cstddef>
#include <string>
#include <vector>

// What a publish would change in a document, line by line, for the tool's unified diff and the
// window's "Co się zmieni" alike.
namespace kelvora {

// The lines of a document's bytes, decoded from ISO-8859-2, without their line ends.
std::vector<std::string> DocumentTextLines(const std::string& bytes);

// One line shown of a change: kept as context, removed, or added.
struct ChangedLine {
    enum class Kind { Kept, Removed, Added };
    Kind kind = Kind::Kept;
    std::size_t number = 0;  // 1-based: in the old lines when kept or removed, in the new ones when added
    std::string text;
};

// Changes near enough to share their context, shown as one block: lines [fromStart,
// fromStart + fromCount) of the old lines stand where [toStart, toStart + toCount) of the new
// ones do (0-based).
struct ChangeBlock {
    std::size_t fromStart = 0;
    std::size_t fromCount = 0;
    std::size_t toStart = 0;
    std::size_t toCount = 0;
    std::vector<ChangedLine> lines;
};

// The blocks of a shortest edit script from one list of lines to the other, each change with
// context lines of the same around it; none when the lines are the same.
std::vector<ChangeBlock> ChangeBlocks(const std::vector<std::string>& from, const std::vector<std::string>& to,
                                      std::size_t context = 3);

}  // namespace kelvora
