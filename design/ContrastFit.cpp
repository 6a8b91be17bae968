#include "design/ContrastFit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace kelvora {
namespace {

// The check's ratio, with the same operations, so a colour found here passes there.
double Ratio(double first, double second)
{
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

using Interval = std::pair<double, double>;

// The luminances that reach every need, as intervals from dark to light. A need leaves what is
// dark enough and what is light enough: Y <= (Yb + 0.05) / m - 0.05 or Y >= m (Yb + 0.05) - 0.05.
std::vector<Interval> AllowedLuminances(std::span<const ContrastNeed> needs)
{
    std::vector<Interval> allowed {{0.0, 1.0}};
    for (const ContrastNeed& need : needs) {
        const double darkEnough = (need.luminance + 0.05) / need.minimum - 0.05;
        const double lightEnough = need.minimum * (need.luminance + 0.05) - 0.05;
        std::vector<Interval> kept;
        for (const Interval& interval : allowed) {
            if (interval.first <= darkEnough)
                kept.push_back({interval.first, std::min(interval.second, darkEnough)});
            if (interval.second >= lightEnough)
                kept.push_back({std::max(interval.first, lightEnough), interval.second});
        }
        allowed = std::move(kept);
    }
    return allowed;
}

double LuminanceAt(OkLch lch, double L, RgbColour& colour)
{
    lch.L = L;
    colour = ToRgb(lch);
    return FastLuminance(colour);
}

// The first colour on the way from the origin's lightness to an end (0 or 1) whose luminance
// lies in the interval and that reaches every need. The luminance follows the lightness, so
// halving finds where the way enters the interval; the colours there are then tried one
// small step at a time, as rounding to 8 bits may leave a narrow interval without any.
std::optional<RgbColour> EnterInterval(const OkLch& origin, double end, const Interval& interval,
                                       std::span<const ContrastNeed> needs)
{
    const bool darker = end < origin.L;
    const double edge = darker ? interval.second : interval.first;
    RgbColour colour;
    double near = origin.L;
    double far = end;
    for (int step = 0; step < 22; ++step) {
        const double middle = (near + far) / 2;
        const double Y = LuminanceAt(origin, middle, colour);
        if (darker ? Y <= edge : Y >= edge)
            far = middle;
        else
            near = middle;
    }
    constexpr double kFineStep = 0.0008;
    for (double L = far; darker ? L >= end - 1e-12 : L <= end + 1e-12; L += darker ? -kFineStep : kFineStep) {
        const double Y = LuminanceAt(origin, L, colour);
        if (darker ? Y < interval.first : Y > interval.second)
            return std::nullopt;
        if (MeetsAll(Y, needs))
            return colour;
    }
    LuminanceAt(origin, end, colour);
    return MeetsAll(FastLuminance(colour), needs) ? std::optional(colour) : std::nullopt;
}

std::optional<RgbColour> FirstOnTheWay(const OkLch& origin, double end, std::span<const ContrastNeed> needs,
                                       const std::vector<Interval>& allowed)
{
    RgbColour colour;
    const double start = LuminanceAt(origin, origin.L, colour);
    if (MeetsAll(start, needs))
        return colour;
    if (end < origin.L) {
        for (auto interval = allowed.rbegin(); interval != allowed.rend(); ++interval) {
            if (interval->first > start)
                continue;
            if (std::optional<RgbColour> found = EnterInterval(origin, end, *interval, needs))
                return found;
        }
    } else {
        for (const Interval& interval : allowed) {
            if (interval.second < start)
                continue;
            if (std::optional<RgbColour> found = EnterInterval(origin, end, interval, needs))
                return found;
        }
    }
    return std::nullopt;
}

}  // namespace

ContrastNeed NeedOf(RgbColour partner, double minimum)
{
    return {FastLuminance(partner), minimum};
}

bool MeetsAll(double luminance, std::span<const ContrastNeed> needs)
{
    for (const ContrastNeed& need : needs) {
        if (Ratio(luminance, need.luminance) < need.minimum)
            return false;
    }
    return true;
}

std::optional<RgbColour> NearestPassing(const OkLch& origin, std::span<const ContrastNeed> needs,
                                        FitDirection direction)
{
    constexpr std::array kChromaKept = {1.0, 0.8, 0.6};
    const std::vector<Interval> allowed = AllowedLuminances(needs);
    if (allowed.empty())
        return std::nullopt;
    const OkLab from = ToOkLab(origin);
    std::optional<RgbColour> best;
    double bestDistance = 0;
    for (double kept : kChromaKept) {
        OkLch start = origin;
        start.C *= kept;
        for (double end : {0.0, 1.0}) {
            if ((direction == FitDirection::Darker && end == 1.0) || (direction == FitDirection::Lighter && end == 0.0))
                continue;
            const std::optional<RgbColour> found = FirstOnTheWay(start, end, needs, allowed);
            if (!found)
                continue;
            const double distance = OkLabDistance(from, ToOkLab(*found));
            if (!best || distance < bestDistance) {
                best = found;
                bestDistance = distance;
            }
        }
        // A grey has no chroma to lower; a design's tone keeps the chroma it was given.
        if (origin.C < 1e-6 || direction != FitDirection::Either)
            break;
    }
    return best;
}

}  // namespace kelvora
