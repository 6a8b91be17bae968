#include "reading/LineDiff.h"

#include <algorithm>
#include <cstdint>

namespace kelvora::linediff {
namespace {

// Which lines of the middle are the same, one bit a pair: each pair is asked once, however
// often the alignment looks at it. At most kMiddleDiffBudget bits.
class SameLines {
public:
    SameLines(std::size_t fromCount, std::size_t toCount, std::size_t head, SameLine same, const void* context)
        : stride_((toCount + 63) / 64), bits_(fromCount * stride_, 0)
    {
        for (std::size_t i = 0; i < fromCount; ++i) {
            std::uint64_t* row = bits_.data() + i * stride_;
            for (std::size_t j = 0; j < toCount; ++j) {
                if (same(context, head + i, head + j))
                    row[j / 64] |= std::uint64_t {1} << (j % 64);
            }
        }
    }

    bool operator()(std::size_t i, std::size_t j) const { return (bits_[i * stride_ + j / 64] >> (j % 64)) & 1; }

private:
    std::size_t stride_;
    std::vector<std::uint64_t> bits_;
};

// A longest common subsequence of the middle by Hirschberg's divide and conquer: the first
// lines are halved, and the second split where the common lines of both halves add up most,
// from the lengths of one forward and one backward pass. It works in two rows the second's
// length, allocated once, and reports the common pairs in order.
class Alignment {
public:
    Alignment(const SameLines& same, std::size_t toCount, std::vector<Hunk>& hunks, std::size_t head)
        : same_(same), forward_(toCount + 1), backward_(toCount + 1), hunks_(hunks), head_(head)
    {}

    void Align(std::size_t a0, std::size_t a1, std::size_t b0, std::size_t b1)
    {
        while (a0 < a1 && b0 < b1 && same_(a0, b0))
            Common(a0++, b0++);
        std::size_t tail = 0;
        while (a0 < a1 - tail && b0 < b1 - tail && same_(a1 - 1 - tail, b1 - 1 - tail))
            ++tail;
        AlignMiddle(a0, a1 - tail, b0, b1 - tail);
        for (std::size_t k = tail; k > 0; --k)
            Common(a1 - k, b1 - k);
    }

    // Closes the last hunk, up to the end of the middle.
    void Finish(std::size_t fromEnd, std::size_t toEnd) { Gap(fromEnd, toEnd); }

private:
    void AlignMiddle(std::size_t a0, std::size_t a1, std::size_t b0, std::size_t b1)
    {
        if (a0 == a1 || b0 == b1)
            return;
        if (a1 - a0 == 1) {
            for (std::size_t j = b0; j < b1; ++j) {
                if (same_(a0, j)) {
                    Common(a0, j);
                    return;
                }
            }
            return;
        }
        const std::size_t middle = a0 + (a1 - a0) / 2;
        const std::size_t n = b1 - b0;
        Forward(a0, middle, b0, n);
        Backward(middle, a1, b0, n);
        std::size_t split = 0;
        std::uint32_t best = 0;
        for (std::size_t t = 0; t <= n; ++t) {
            const std::uint32_t length = forward_[t] + backward_[t];
            if (length > best) {
                best = length;
                split = t;
            }
        }
        if (best == 0)
            return;  // no line of one is one of the other: one hunk
        Align(a0, middle, b0, b0 + split);
        Align(middle, a1, b0 + split, b1);
    }

    // forward_[t]: the common lines of [a0, a1) and [b0, b0 + t).
    void Forward(std::size_t a0, std::size_t a1, std::size_t b0, std::size_t n)
    {
        std::fill_n(forward_.begin(), n + 1, 0);
        for (std::size_t i = a0; i < a1; ++i) {
            std::uint32_t diagonal = 0;
            for (std::size_t t = 1; t <= n; ++t) {
                const std::uint32_t above = forward_[t];
                forward_[t] = same_(i, b0 + t - 1) ? diagonal + 1 : std::max(above, forward_[t - 1]);
                diagonal = above;
            }
        }
    }

    // backward_[t]: the common lines of [a0, a1) and [b0 + t, b0 + n).
    void Backward(std::size_t a0, std::size_t a1, std::size_t b0, std::size_t n)
    {
        std::fill_n(backward_.begin(), n + 1, 0);
        for (std::size_t i = a1; i-- > a0;) {
            std::uint32_t diagonal = 0;
            for (std::size_t t = n; t-- > 0;) {
                const std::uint32_t below = backward_[t];
                backward_[t] = same_(i, b0 + t) ? diagonal + 1 : std::max(below, backward_[t + 1]);
                diagonal = below;
            }
        }
    }

    // A common pair; what lies between it and the one before is a hunk.
    void Common(std::size_t i, std::size_t j)
    {
        Gap(i, j);
        from_ = i + 1;
        to_ = j + 1;
    }

    void Gap(std::size_t i, std::size_t j)
    {
        if (i > from_ || j > to_)
            hunks_.push_back({head_ + from_, head_ + i, head_ + to_, head_ + j});
    }

    const SameLines& same_;
    std::vector<std::uint32_t> forward_;
    std::vector<std::uint32_t> backward_;
    std::vector<Hunk>& hunks_;
    std::size_t head_;
    std::size_t from_ = 0;  // past the last common pair
    std::size_t to_ = 0;
};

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
    // The alignment asks about every pair of the middle once and passes over them about twice;
    // past a bound (a document of a million lines where the template has a few hundred) the
    // middle counts as replaced whole, so no input makes the alignment slow or large.
    if (fromMiddle == 0 || toMiddle == 0 || fromMiddle * toMiddle > kMiddleDiffBudget) {
        hunks.push_back({head, head + fromMiddle, head, head + toMiddle});
        return hunks;
    }
    const SameLines sameLines(fromMiddle, toMiddle, head, same, context);
    Alignment alignment(sameLines, toMiddle, hunks, head);
    alignment.Align(0, fromMiddle, 0, toMiddle);
    alignment.Finish(fromMiddle, toMiddle);
    return hunks;
}

std::vector<Hunk> Hunks(const std::vector<std::string>& from, const std::vector<std::string>& to)
{
    return Hunks(from.size(), to.size(), [&](std::size_t i, std::size_t j) { return from[i] == to[j]; });
}

}  // namespace kelvora::linediff
