#include "reading/LineDiff.h"

#include <dtl/dtl.hpp>

#include <algorithm>

namespace kelvora::linediff {
namespace {

using Index = long long;

// dtl compares elements of the two sequences; ours are line indices into the middle, and the
// question whether two lines are the same goes to the caller.
class ByIndex final : public dtl::Compare<Index> {
public:
    ByIndex() = default;
    ByIndex(SameLine same, const void* context, std::size_t head) : same_(same), context_(context), head_(head) {}
    bool impl(const Index& from, const Index& to) const override
    {
        return same_(context_, head_ + static_cast<std::size_t>(from), head_ + static_cast<std::size_t>(to));
    }

private:
    SameLine same_ = nullptr;
    const void* context_ = nullptr;
    std::size_t head_ = 0;
};

std::vector<Index> Indices(std::size_t count)
{
    std::vector<Index> indices(count);
    for (std::size_t i = 0; i < count; ++i)
        indices[i] = static_cast<Index>(i);
    return indices;
}

}  // namespace

std::vector<Hunk> MiddleHunks(std::size_t fromCount, std::size_t toCount, CommonEnds ends, SameLine same,
                              const void* context)
{
    const std::size_t head = ends.head;
    const std::size_t fromMiddle = fromCount - head - ends.tail;
    const std::size_t toMiddle = toCount - head - ends.tail;

    std::vector<Hunk> hunks;
    if (fromMiddle == 0 && toMiddle == 0)
        return hunks;
    // The diff costs about the lines of both times those of the shorter; past a bound (a
    // document of a million lines where the template has a few hundred) the middle counts as
    // replaced whole, so no input makes the alignment slow or large.
    const std::size_t cost = (fromMiddle + toMiddle) * std::min(fromMiddle, toMiddle);
    if (fromMiddle == 0 || toMiddle == 0 || cost > kMiddleDiffBudget) {
        hunks.push_back({head, head + fromMiddle, head, head + toMiddle});
        return hunks;
    }
    dtl::Diff<Index, std::vector<Index>, ByIndex> diff(Indices(fromMiddle), Indices(toMiddle),
                                                       ByIndex(same, context, head));
    diff.compose();

    // Walk the edit script, closing a hunk at each common line.
    std::size_t from = head;
    std::size_t to = head;
    Hunk open {};
    bool inHunk = false;
    const auto close = [&] {
        if (inHunk) {
            open.fromEnd = from;
            open.toEnd = to;
            hunks.push_back(open);
            inHunk = false;
        }
    };
    const auto start = [&] {
        if (!inHunk) {
            open = {from, from, to, to};
            inHunk = true;
        }
    };
    for (const auto& [element, info] : diff.getSes().getSequence()) {
        if (info.type == dtl::SES_COMMON) {
            close();
            ++from;
            ++to;
        } else if (info.type == dtl::SES_DELETE) {
            start();
            ++from;
        } else {
            start();
            ++to;
        }
    }
    close();
    return hunks;
}

std::vector<Hunk> Hunks(const std::vector<std::string>& from, const std::vector<std::string>& to)
{
    return Hunks(from.size(), to.size(), [&](std::size_t i, std::size_t j) { return from[i] == to[j]; });
}

}  // namespace kelvora::linediff
