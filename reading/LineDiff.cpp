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


// The common runs of a shortest edit script of at most kQuickEdits edits, by Myers' greedy
// algorithm: each round of one more edit takes every diagonal one step further and then as
// far along the same lines as they go, so lines are compared only on the way. What each
// round reached is kept to trace the way back: (D + 1)² numbers for D edits, however long
// the lines are. Nothing when more edits are needed.
class QuickAlignment {
public:
    struct Run {
        std::size_t fromBegin, toBegin, length;
    };

    // The runs in order, empty ones among them; false when the middle needs more edits.
    bool Align(std::size_t fromCount, std::size_t toCount, SameLine same, const void* context, std::size_t head,
               std::vector<Run>& runs)
    {
        const auto n = static_cast<long long>(fromCount);
        const auto m = static_cast<long long>(toCount);
        for (long long d = 0; d <= static_cast<long long>(kQuickEdits); ++d) {
            reached_.resize(static_cast<std::size_t>(Index(d + 1, -(d + 1))));
            for (long long k = -d; k <= d; k += 2) {
                const Step step = Start(d, k, n, m);
                long long x = step.x;
                while (x >= 0 && x < n && x - k < m
                       && same(context, head + static_cast<std::size_t>(x), head + static_cast<std::size_t>(x - k)))
                    ++x;
                reached_[Index(d, k)] = x;
                if (x == n && x - k == m) {
                    Trace(d, k, n, m, runs);
                    return true;
                }
            }
        }
        return false;
    }

private:
    struct Step {
        long long x;  // -1: no way onto the diagonal stays inside
        long long from;  // the diagonal of the round before
    };

    // Round d holds diagonals -d, -d + 2, ..., d, after the d rounds before it.
    static std::size_t Index(long long d, long long k) { return static_cast<std::size_t>(d * (d + 1) / 2 + (k + d) / 2); }

    long long Reached(long long d, long long k) const
    {
        return d < 0 || k < -d || k > d ? -1 : reached_[Index(d, k)];
    }

    // Where round d starts on diagonal k (x - y = k): down from k + 1 (a line of the second
    // inserted) or right from k - 1 (one of the first removed), whichever lies further on.
    Step Start(long long d, long long k, long long n, long long m) const
    {
        if (d == 0)
            return {0, 0};
        const long long down = Reached(d - 1, k + 1);
        const long long right = Reached(d - 1, k - 1) < 0 ? -1 : Reached(d - 1, k - 1) + 1;
        const bool downInside = down >= 0 && down - k <= m;
        const bool rightInside = right >= 0 && right <= n;
        if (downInside && (!rightInside || down > right))
            return {down, k + 1};
        if (rightInside)
            return {right, k - 1};
        return {-1, 0};
    }

    void Trace(long long d, long long k, long long n, long long m, std::vector<Run>& runs) const
    {
        runs.resize(static_cast<std::size_t>(d + 1));
        for (; d >= 0; --d) {
            const Step step = Start(d, k, n, m);
            runs[static_cast<std::size_t>(d)] = {static_cast<std::size_t>(step.x), static_cast<std::size_t>(step.x - k),
                                                 static_cast<std::size_t>(reached_[Index(d, k)] - step.x)};
            k = step.from;
        }
    }

    std::vector<long long> reached_;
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
    const auto whole = [&] {
        hunks.push_back({head, head + fromMiddle, head, head + toMiddle});
        return hunks;
    };
    if (fromMiddle == 0 || toMiddle == 0)
        return whole();
    // Most middles are a person's few edits: found on the way, comparing few lines. Each of
    // the 2 kQuickEdits + 1 diagonals that way goes along the shorter middle once at most.
    std::vector<QuickAlignment::Run> runs;
    if (std::min(fromMiddle, toMiddle) * (2 * kQuickEdits + 1) <= 4 * kMiddleDiffBudget
        && QuickAlignment().Align(fromMiddle, toMiddle, same, context, head, runs)) {
        std::size_t from = 0;
        std::size_t to = 0;
        for (const QuickAlignment::Run& run : runs) {
            if (run.length == 0)
                continue;
            if (run.fromBegin > from || run.toBegin > to)
                hunks.push_back({head + from, head + run.fromBegin, head + to, head + run.toBegin});
            from = run.fromBegin + run.length;
            to = run.toBegin + run.length;
        }
        if (fromMiddle > from || toMiddle > to)
            hunks.push_back({head + from, head + fromMiddle, head + to, head + toMiddle});
        return hunks;
    }
    // Otherwise every pair is compared once and lined up twice over; past a bound (a document
    // of a million lines where the template has a few hundred) the middle counts as replaced
    // whole, so no input makes the alignment slow or large.
    if (fromMiddle * toMiddle > kMiddleDiffBudget)
        return whole();
    const SameLines sameLines(fromMiddle, toMiddle, head, same, context);
    Alignment alignment(sameLines, toMiddle, hunks, head);
    alignment.Align(0, fromMiddle, 0, toMiddle);
    alignment.Finish(fromMiddle, toMiddle);
    return hunks;
}

}  // namespace kelvora::linediff
