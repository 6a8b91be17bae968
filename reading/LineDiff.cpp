#include "reading/LineDiff.h"

#include <dtl/dtl.hpp>

namespace kelvora::linediff {
namespace {

using Index = long long;

// dtl compares elements of the two sequences; ours are line indices, and the question
// whether two lines are the same goes to the caller.
class ByIndex : public dtl::Compare<Index> {
public:
    ByIndex() = default;
    explicit ByIndex(const std::function<bool(std::size_t, std::size_t)>* same) : same_(same) {}
    bool impl(const Index& from, const Index& to) const override
    {
        return (*same_)(static_cast<std::size_t>(from), static_cast<std::size_t>(to));
    }

private:
    const std::function<bool(std::size_t, std::size_t)>* same_ = nullptr;
};

std::vector<Index> Indices(std::size_t count)
{
    std::vector<Index> indices(count);
    for (std::size_t i = 0; i < count; ++i)
        indices[i] = static_cast<Index>(i);
    return indices;
}

}  // namespace

std::vector<Hunk> Hunks(std::size_t fromCount, std::size_t toCount,
                        const std::function<bool(std::size_t, std::size_t)>& same)
{
    // Lines the same at both ends are taken as they stand, so dtl only sees the part between
    // the first and the last difference; a document without hand edits never reaches it.
    std::size_t head = 0;
    while (head < fromCount && head < toCount && same(head, head))
        ++head;
    std::size_t tail = 0;
    while (tail < fromCount - head && tail < toCount - head && same(fromCount - 1 - tail, toCount - 1 - tail))
        ++tail;
    const std::size_t fromMiddle = fromCount - head - tail;
    const std::size_t toMiddle = toCount - head - tail;

    std::vector<Hunk> hunks;
    if (fromMiddle == 0 && toMiddle == 0)
        return hunks;
    if (fromMiddle == 0 || toMiddle == 0) {
        hunks.push_back({head, head + fromMiddle, head, head + toMiddle});
        return hunks;
    }
    const std::function<bool(std::size_t, std::size_t)> sameInMiddle = [&](std::size_t i, std::size_t j) {
        return same(head + i, head + j);
    };
    dtl::Diff<Index, std::vector<Index>, ByIndex> diff(Indices(fromMiddle), Indices(toMiddle), ByIndex(&sameInMiddle));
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
