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
    std::vector<Hunk> hunks;
    if (fromCount == 0 && toCount == 0)
        return hunks;
    dtl::Diff<Index, std::vector<Index>, ByIndex> diff(Indices(fromCount), Indices(toCount), ByIndex(&same));
    diff.compose();

    // Walk the edit script, closing a hunk at each common line.
    std::size_t from = 0;
    std::size_t to = 0;
    Hunk open {0, 0, 0, 0};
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
