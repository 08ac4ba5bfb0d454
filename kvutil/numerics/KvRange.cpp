#include "kvutil/numerics/KvRange.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <utility>

namespace {

constexpr double kNegligible = 1e-10;

/// A round end of an axis and its ticks, in units of a power of ten.
struct Ticks {
    double top;
    double major;
    double minor;
};

// clang-format off
constexpr Ticks kFineTicksFromZero[] = {
    // top major minor
    {1,    0.2,  0.05},
    {1.5,  0.25, 0.05},
    {2,    0.5,  0.1},
    {3,    0.5,  0.1},
    {4,    1,    0.2},
    {5,    1,    0.2},
    {8,    2,    0.5},
    {10,   2,    0.5},
};

constexpr Ticks kTicks[] = {
    {1,    0.2,  0.05},
    {2,    0.5,  0.1},
    {5,    1,    0.2},
    {10,   2,    0.5},
};

/// The columns of `ContourSteps::intervals`: each but the last is for a density below its limit.
constexpr double kDensityLimits[] = {0.5, 1, 2, 5, 10};

struct ContourSteps {
    double mantissa;
    double intervals[std::size(kDensityLimits) + 1];
    double sparseSnap;  ///< For a density below 1.
    double denseSnap;
};

constexpr ContourSteps kContourSteps[] = {
    {10, {5,   2,   1,    0.5,  0.2,  0.1},   2,   1},
    {5,  {2.5, 1,   0.5,  0.25, 0.1,  0.05},  1,   0.5},
    {2,  {1,   0.5, 0.25, 0.1,  0.05, 0.025}, 0.5, 0.25},
    {1,  {0.5, 0.2, 0.1,  0.05, 0.02, 0.01},  0.2, 0.1},
};
// clang-format on

/// The first row that reaches `mantissa`.
Ticks FirstReaching(std::span<const Ticks> rows, double mantissa) {
    return *std::find_if(rows.begin(), rows.end() - 1,
                         [mantissa](const Ticks& row) { return mantissa <= row.top; });
}

/// The ticks for a magnitude of the given `scale`. Coarse ticks always reach beyond it.
Ticks ChooseTicks(double magnitude, double scale, bool fine, std::span<const Ticks> fineRows) {
    const double mantissa = magnitude / scale;
    const auto beyond = [mantissa](const Ticks& row) { return mantissa < row.top; };
    const Ticks row = fine ? FirstReaching(fineRows, mantissa)
                           : *std::find_if(std::begin(kTicks) + 1, std::end(kTicks) - 1, beyond);
    return {row.top * scale, row.major * scale, row.minor * scale};
}

/// 1, 2, 5 or 10.
double MantissaClass(double magnitude, double scale) {
    return FirstReaching(kTicks, magnitude / scale).top;
}

double Magnitude(double min, double max) {
    return std::max(std::abs(min), std::abs(max));
}

/// The nearest finite `Real`.
template <class Real>
Real Bounded(double value) {
    constexpr double kLargest = std::numeric_limits<Real>::max();
    return static_cast<Real>(std::clamp(value, -kLargest, kLargest));
}

enum class Zero { Kept, NotKept };

/// The multiple of `step` at or above `value`; with zero kept, never below zero. A value within a
/// few units in the last place of a multiple is on it, whatever the unit, so that data which end
/// on a tick, as 1 does with steps of 0.1, end there.
double UpperEnd(double value, double step, Zero zero) {
    constexpr double kMostSteps = 1e4;  // far more than any finite data need
    if (!(step > 0 && std::abs(value) / step < kMostSteps)) return value;
    if (value <= 0 && zero == Zero::Kept) return 0;

    constexpr double kOnTick = 16 * std::numeric_limits<double>::epsilon();
    const double nearest = std::round(value / step);
    double steps = std::ceil(value / step);
    if (std::abs(nearest * step - value) <= kOnTick * std::abs(value))
        steps = nearest;
    else {
        while (steps * step < value)
            ++steps;
        while ((steps - 1) * step >= value)
            --steps;
    }
    if (value > 0) steps = std::max(steps, 1.0);
    return steps == 0 ? 0 : steps * step;
}

double LowerEnd(double value, double step, Zero zero) {
    return 0 - UpperEnd(-value, step, zero);  // never -0
}

void SnapEnds(double& min, double& max, double step, Zero zero) {
    min = LowerEnd(min, step, zero);
    max = UpperEnd(max, step, zero);
}

/// Takes the end that is further from zero out to the top, and snaps the other.
void ExtendToTop(double& min, double& max, const Ticks& ticks) {
    const bool maxIsOuter = std::abs(max) >= std::abs(min);
    min = maxIsOuter ? LowerEnd(min, ticks.major, Zero::Kept) : -ticks.top;
    max = maxIsOuter ? ticks.top : UpperEnd(max, ticks.major, Zero::Kept);
}

/// Only data that are all zero have no scale: any other magnitude, however small, is its own.
bool HasNoScale(double min, double max) {
    return !std::isfinite(min) || !std::isfinite(max) || Magnitude(min, max) == 0;
}

bool IsAwayFromZero(double min, double max) {
    constexpr double kWidestSpan = 0.667;
    return max - min <= kWidestSpan * Magnitude(min, max);
}

void WidenIfConstant(double& min, double& max) {
    constexpr double kNarrowestSpan = 0.001;
    constexpr double kOutwards = 1.001;
    constexpr double kInwards = 0.999;
    if (max - min >= kNarrowestSpan * Magnitude(min, max)) return;
    max = Bounded<double>(max * (max > 0 ? kOutwards : kInwards));
    min = Bounded<double>(min * (min > 0 ? kInwards : kOutwards));
}

/// How many contours there would be from 0 to `mantissa` with `count` of them over `span`.
int ContoursToTop(int count, double mantissa, double span) {
    constexpr double kMost = std::numeric_limits<int>::max();
    const double contours = count * mantissa / span;
    return std::isnan(contours) ? 0 : static_cast<int>(std::clamp(contours, 0.0, kMost));
}

}  // namespace

void KvRange::ChartRange(double& min, double& max, double& major, double& minor, bool fine,
                         bool snap, bool includeZero) {
    if (min > max) std::swap(min, max);
    if (HasNoScale(min, max)) {
        const Ticks& unit = kTicks[0];
        min = 0;
        max = unit.top;
        major = unit.major;
        minor = unit.minor;
    } else if (!includeZero && IsAwayFromZero(min, max)) {
        WidenIfConstant(min, max);
        ChartRangeExclZero(min, max, major, minor, fine, snap);
    } else {
        ChartRangeInclZero(min, max, major, minor, fine, snap);
    }
}

void KvRange::ChartRange(float& min, float& max, float& major, float& minor, bool fine, bool snap,
                         bool includeZero) {
    double wideMin = min;
    double wideMax = max;
    double wideMajor = 0;
    double wideMinor = 0;
    ChartRange(wideMin, wideMax, wideMajor, wideMinor, fine, snap, includeZero);
    min = Bounded<float>(wideMin);
    max = Bounded<float>(wideMax);
    major = Bounded<float>(wideMajor);
    minor = Bounded<float>(wideMinor);
}

void KvRange::ContourRange(double& min, double& max, double& interval, int count,
                           bool includeZero) {
    if (min > max) std::swap(min, max);
    if (HasNoScale(min, max)) {
        min = 0;
        max = 1;
    }
    if (!includeZero && IsAwayFromZero(min, max)) {
        WidenIfConstant(min, max);
        ContourRangeExclZero(min, max, interval, count);
    } else {
        ContourRangeInclZero(min, max, interval, count);
    }
}

void KvRange::ChartRangeInclZero(double& min, double& max, double& major, double& minor, bool fine,
                                 bool snap) {
    const double magnitude = Magnitude(min, max);
    const Ticks ticks = ChooseTicks(magnitude, Scale(magnitude), fine, kFineTicksFromZero);
    major = ticks.major;
    minor = ticks.minor;
    if (snap) {
        SnapEnds(min, max, ticks.major, Zero::Kept);
    } else if (std::abs(std::abs(max) - std::abs(min)) < kNegligible * Magnitude(min, max)) {
        min = -ticks.top;
        max = ticks.top;
    } else {
        ExtendToTop(min, max, ticks);
    }
}

void KvRange::ChartRangeExclZero(double& min, double& max, double& major, double& minor, bool fine,
                                 bool snap) {
    const double magnitude = Magnitude(min, max);
    const Ticks provisional = ChooseTicks(magnitude, Scale(magnitude), fine, kTicks);
    if (snap) {
        SnapEnds(min, max, provisional.major, Zero::NotKept);
    } else {
        ExtendToTop(min, max, provisional);
    }
    const Ticks ticks = ChooseTicks(max - min, Scale(max - min), fine, kTicks);
    major = ticks.major;
    minor = ticks.minor;
}

void KvRange::ContourRangeInclZero(double& min, double& max, double& interval, int count) {
    const double magnitude = Magnitude(min, max);
    const double scale = Scale(magnitude);
    const double mantissa = MantissaClass(magnitude, scale);
    double snapStep = 0;
    Increment(mantissa, ContoursToTop(count, mantissa, (max - min) / scale), interval, snapStep);
    interval *= scale;
    SnapEnds(min, max, snapStep * scale, Zero::Kept);
}

void KvRange::ContourRangeExclZero(double& min, double& max, double& interval, int count) {
    const double magnitude = Magnitude(min, max);
    const double scale = Scale(magnitude);
    const double mantissa = MantissaClass(magnitude, scale);
    const int contours = ContoursToTop(count, mantissa, (max - min) / scale);
    double snapStep = 0;
    Increment(mantissa, contours, interval, snapStep);
    SnapEnds(min, max, snapStep * scale, Zero::NotKept);

    const double spanScale = Scale(max - min);
    Increment(MantissaClass(max - min, spanScale), contours, interval, snapStep);
    interval *= spanScale;
}

void KvRange::Increment(double mantissa, int n, double& interval, double& snapStep) {
    constexpr double kDensityPerContour = 0.125;
    constexpr double kNudge = 1.01;  // keeps round counts clear of the limits
    const double density = n * kDensityPerContour * kNudge;
    const auto column = std::ranges::upper_bound(kDensityLimits, density) - kDensityLimits;
    interval = snapStep = 1;
    for (const ContourSteps& row : kContourSteps) {
        if (std::abs(mantissa - row.mantissa) < kNegligible) {
            interval = row.intervals[column];
            snapStep = density < 1 ? row.sparseSnap : row.denseSnap;
        }
    }
}

double KvRange::Scale(double x) {
    return std::pow(10.0, std::trunc(x < 1 ? std::log10(x) - 1 : std::log10(x)));
}
