#include "kvutil/numerics/KvRange.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <span>
#include <utility>

namespace {

constexpr double kNegligible = 1e-10;
constexpr double kLargest = std::numeric_limits<double>::max();

/// The powers of ten that a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMostExactPower = static_cast<int>(std::size(kExactPowersOfTen)) - 1;

/// `value` times 10 to the `exponent`, in steps that neither overflow nor underflow on the way.
double Shifted(double value, int exponent) {
    for (; exponent > kMostExactPower; exponent -= kMostExactPower) {
        value *= kExactPowersOfTen[kMostExactPower];
    }
    for (; exponent < -kMostExactPower; exponent += kMostExactPower) {
        value /= kExactPowersOfTen[kMostExactPower];
    }
    return exponent >= 0 ? value * kExactPowersOfTen[exponent]
                         : value / kExactPowersOfTen[-exponent];
}

/// A round number: a whole number of `units` times 10 to the `exponent`. Its value is the double
/// nearest to it, as the text of the number reads.
struct Decimal {
    double units;
    int exponent;

    double Value() const {
        if (units == 0) return 0;
        if (std::abs(exponent) <= kMostExactPower) return Shifted(units, exponent);
        // Beyond the exact powers only the C library's reader rounds the decimal correctly, to a
        // subnormal too. The text has no decimal point, so the locale plays no part.
        char text[64];
        std::snprintf(text, sizeof text, "%.0fe%d", units, exponent);
        return std::strtod(text, nullptr);
    }

    Decimal Times(double count) const { return {count * units, exponent}; }
};

/// The tables hold hundredths, so that every entry is a whole number of units.
constexpr int kHundredths = -2;

/// A round end of an axis and its ticks, in hundredths of a power of ten.
struct Ticks {
    double top;
    double major;
    double minor;
};

// clang-format off
constexpr Ticks kFineTicksFromZero[] = {
    // top major minor
    {100,  20,   5},
    {150,  25,   5},
    {200,  50,   10},
    {300,  50,   10},
    {400,  100,  20},
    {500,  100,  20},
    {800,  200,  50},
    {1000, 200,  50},
};

constexpr Ticks kTicks[] = {
    {100,  20,   5},
    {200,  50,   10},
    {500,  100,  20},
    {1000, 200,  50},
};

/// The columns of `ContourSteps::intervals`: each but the last is for a density below its limit.
constexpr double kDensityLimits[] = {0.5, 1, 2, 5, 10};

struct ContourSteps {
    double mantissa;
    double intervals[std::size(kDensityLimits) + 1];
    double sparseSnap;  ///< For a density below 1.
    double denseSnap;
};

/// In thousandths, so that every entry is a whole number.
constexpr int kThousandths = -3;

constexpr ContourSteps kContourSteps[] = {
    {10, {5000, 2000, 1000, 500, 200, 100}, 2000, 1000},
    {5,  {2500, 1000, 500,  250, 100, 50},  1000, 500},
    {2,  {1000, 500,  250,  100, 50,  25},  500,  250},
    {1,  {500,  200,  100,  50,  20,  10},  200,  100},
};
// clang-format on

/// The exponent of `Scale`: that of the power of ten at or below `x`, or for an exact power below
/// 1, the next one down. 0 for what has no scale.
int DecadeOf(double x) {
    if (!(x > 0 && x <= kLargest)) return 0;
    return static_cast<int>(std::trunc(x < 1 ? std::log10(x) - 1 : std::log10(x)));
}

/// Ticks in hundredths of 10 to the `decade`, as decimals.
struct AxisTicks {
    Decimal top;
    Decimal major;
    Decimal minor;
};

AxisTicks InDecade(const Ticks& row, int decade) {
    const int exponent = decade + kHundredths;
    return {{row.top, exponent}, {row.major, exponent}, {row.minor, exponent}};
}

/// The first row whose top reaches `magnitude`, or the last.
Ticks FirstReaching(std::span<const Ticks> rows, double magnitude, int decade) {
    return *std::find_if(rows.begin(), rows.end() - 1, [&](const Ticks& row) {
        return magnitude <= Decimal{row.top, decade + kHundredths}.Value();
    });
}

/// The ticks for a `magnitude`. Coarse ticks always reach beyond it.
AxisTicks ChooseTicks(double magnitude, bool fine, std::span<const Ticks> fineRows) {
    const int decade = DecadeOf(magnitude);
    if (fine) return InDecade(FirstReaching(fineRows, magnitude, decade), decade);
    const Ticks& row = *std::find_if(std::begin(kTicks) + 1, std::end(kTicks) - 1, [&](auto& row) {
        return magnitude < Decimal{row.top, decade + kHundredths}.Value();
    });
    return InDecade(row, decade);
}

/// 1, 2, 5 or 10.
double MantissaClass(double magnitude, int decade) {
    return FirstReaching(kTicks, magnitude, decade).top / 100;
}

double Magnitude(double min, double max) {
    return std::max(std::abs(min), std::abs(max));
}

/// The nearest finite `Real`.
template <class Real>
Real Bounded(double value) {
    constexpr double kLargestReal = std::numeric_limits<Real>::max();
    return static_cast<Real>(std::clamp(value, -kLargestReal, kLargestReal));
}

enum class Zero { Kept, NotKept };

/// The multiple of `step` at or above `value`, or the largest double where none is finite; with
/// zero kept, never below zero.
double UpperEnd(double value, Decimal step, Zero zero) {
    constexpr double kMostSteps = 1e4;  // far more than any finite data need
    const double stepValue = step.Value();
    if (!(stepValue > 0 && std::abs(value) / stepValue < kMostSteps)) return value;
    if (value <= 0 && zero == Zero::Kept) return 0;

    // The quotient is within a step or two of the count; the multiples, rounded once each, decide.
    const auto multiple = [step](double count) { return step.Times(count).Value(); };
    constexpr int kMostCorrections = 4;
    double count = std::ceil(value / stepValue);
    for (int i = 0; i < kMostCorrections && multiple(count) < value; ++i)
        ++count;
    for (int i = 0; i < kMostCorrections && multiple(count - 1) >= value; ++i)
        --count;
    if (count == 0) return 0;
    return std::min(multiple(count), kLargest);
}

double LowerEnd(double value, Decimal step, Zero zero) {
    return 0 - UpperEnd(-value, step, zero);  // never -0
}

void SnapEnds(double& min, double& max, Decimal step, Zero zero) {
    min = LowerEnd(min, step, zero);
    max = UpperEnd(max, step, zero);
}

/// The span from `min` to `max` as the nearest double to its decimal, where both are multiples of
/// `step`, so that a span of round ends is classed as its text reads; otherwise their difference.
double SpanOf(double min, double max, Decimal step) {
    const double stepValue = step.Value();
    const double first = std::round(min / stepValue);
    const double last = std::round(max / stepValue);
    const bool onSteps = step.Times(first).Value() == min && step.Times(last).Value() == max;
    return onSteps ? step.Times(last - first).Value() : max - min;
}

/// Takes the end that is further from zero out to the top, and snaps the other.
void ExtendToTop(double& min, double& max, const AxisTicks& ticks) {
    const double top = std::min(ticks.top.Value(), kLargest);
    const bool maxIsOuter = std::abs(max) >= std::abs(min);
    min = maxIsOuter ? LowerEnd(min, ticks.major, Zero::Kept) : -top;
    max = maxIsOuter ? top : UpperEnd(max, ticks.major, Zero::Kept);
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

/// How many contours there would be from 0 to `mantissa` times 10 to the `decade` with `count` of
/// them over `span`.
int ContoursToTop(int count, double mantissa, int decade, double span) {
    constexpr double kMost = std::numeric_limits<int>::max();
    const double contours = count * mantissa / Shifted(span, -decade);
    return std::isnan(contours) ? 0 : static_cast<int>(std::clamp(contours, 0.0, kMost));
}

/// The interval and the snapping step, as decimals, for `n` contours to `mantissa` times 10 to the
/// `decade`; for a mantissa other than 1, 2, 5 or 10, both 10 to the `decade`.
std::pair<Decimal, Decimal> ContourIncrement(double mantissa, int n, int decade) {
    constexpr double kDensityPerContour = 0.125;
    constexpr double kNudge = 1.01;  // keeps round counts clear of the limits
    const double density = n * kDensityPerContour * kNudge;
    const auto column = std::ranges::upper_bound(kDensityLimits, density) - kDensityLimits;
    const int exponent = decade + kThousandths;
    for (const ContourSteps& row : kContourSteps) {
        if (std::abs(mantissa - row.mantissa) < kNegligible) {
            return {{row.intervals[column], exponent},
                    {density < 1 ? row.sparseSnap : row.denseSnap, exponent}};
        }
    }
    return {{1, decade}, {1, decade}};
}

/// Contours of data to one side of zero, whose ends are rounded on the scale of `basis`: their
/// span, so that the contours fall across the data and not across a range many times as wide, or
/// for data widened from a constant, which have no span of their own, their magnitude.
void ContoursAwayFromZero(double& min, double& max, double& interval, int count, double basis) {
    const int decade = DecadeOf(basis);
    const double mantissa = MantissaClass(basis, decade);
    const int n = ContoursToTop(count, mantissa, decade, max - min);
    const Decimal snapStep = ContourIncrement(mantissa, n, decade).second;
    SnapEnds(min, max, snapStep, Zero::NotKept);

    // The count again for the span now reached, on its own scale.
    const double span = SpanOf(min, max, snapStep);
    const int spanDecade = DecadeOf(span);
    const double spanMantissa = MantissaClass(span, spanDecade);
    const int spanContours = ContoursToTop(count, spanMantissa, spanDecade, span);
    interval = ContourIncrement(spanMantissa, spanContours, spanDecade).first.Value();
}

/// Makes good what rounding at the ends of the range of a `Real` spoils: the ends finite, apart and
/// round the data from `low` to `high`, and each step finite and positive.
template <class Real>
void Settle(Real low, Real high, Real& min, Real& max, std::span<Real*> steps) {
    constexpr Real kLargestReal = std::numeric_limits<Real>::max();
    min = std::clamp(std::min(min, low), -kLargestReal, kLargestReal);
    max = std::clamp(std::max(max, high), -kLargestReal, kLargestReal);
    if (!(min < max)) {
        min = std::nextafter(min, -kLargestReal);
        max = std::nextafter(max, kLargestReal);
    }
    // Distinct values differ, subnormal or not; only the whole range is too long. The steps run
    // from the largest, and one that is lost takes the one before it.
    Real fallback = std::isfinite(max - min) ? max - min : max / 2 - min / 2;
    for (Real* step : steps) {
        if (!(*step > 0 && *step <= kLargestReal)) *step = fallback;
        fallback = *step;
    }
}

}  // namespace

void KvRange::ChartRange(double& min, double& max, double& major, double& minor, bool fine,
                         bool snap, bool includeZero) {
    if (min > max) std::swap(min, max);
    if (HasNoScale(min, max)) {
        const AxisTicks unit = InDecade(kTicks[0], 0);
        min = 0;
        max = unit.top.Value();
        major = unit.major.Value();
        minor = unit.minor.Value();
        return;
    }
    const double low = min;
    const double high = max;
    if (!includeZero && IsAwayFromZero(min, max)) {
        WidenIfConstant(min, max);
        ChartRangeExclZero(min, max, major, minor, fine, snap);
    } else {
        ChartRangeInclZero(min, max, major, minor, fine, snap);
    }
    double* steps[] = {&major, &minor};
    Settle<double>(low, high, min, max, steps);
}

void KvRange::ChartRange(float& min, float& max, float& major, float& minor, bool fine, bool snap,
                         bool includeZero) {
    double wideMin = min;
    double wideMax = max;
    double wideMajor = 0;
    double wideMinor = 0;
    ChartRange(wideMin, wideMax, wideMajor, wideMinor, fine, snap, includeZero);
    const float low = std::min(min, max);
    const float high = std::max(min, max);
    min = Bounded<float>(wideMin);
    max = Bounded<float>(wideMax);
    major = Bounded<float>(wideMajor);
    minor = Bounded<float>(wideMinor);
    // Steps below the least float would be 0 in the host's own loop over the ticks.
    if (std::isfinite(low) && std::isfinite(high) && (low != 0 || high != 0)) {
        float* steps[] = {&major, &minor};
        Settle<float>(low, high, min, max, steps);
    }
}

void KvRange::ContourRange(double& min, double& max, double& interval, int count,
                           bool includeZero) {
    if (min > max) std::swap(min, max);
    if (HasNoScale(min, max)) {
        min = 0;
        max = 1;
    }
    const double low = min;
    const double high = max;
    if (!includeZero && IsAwayFromZero(min, max)) {
        const double span = max - min;
        WidenIfConstant(min, max);
        if (max - min == span) {
            ContourRangeExclZero(min, max, interval, count);
        } else {
            ContoursAwayFromZero(min, max, interval, count, Magnitude(min, max));
        }
    } else {
        ContourRangeInclZero(min, max, interval, count);
    }
    double* steps[] = {&interval};
    Settle<double>(low, high, min, max, steps);
}

void KvRange::ChartRangeInclZero(double& min, double& max, double& major, double& minor, bool fine,
                                 bool snap) {
    const double magnitude = Magnitude(min, max);
    const AxisTicks ticks = ChooseTicks(magnitude, fine, kFineTicksFromZero);
    major = ticks.major.Value();
    minor = ticks.minor.Value();
    if (snap) {
        SnapEnds(min, max, ticks.major, Zero::Kept);
    } else if (std::abs(std::abs(max) - std::abs(min)) < kNegligible * magnitude) {
        min = -std::min(ticks.top.Value(), kLargest);
        max = std::min(ticks.top.Value(), kLargest);
    } else {
        ExtendToTop(min, max, ticks);
    }
}

void KvRange::ChartRangeExclZero(double& min, double& max, double& major, double& minor, bool fine,
                                 bool snap) {
    const AxisTicks provisional = ChooseTicks(Magnitude(min, max), fine, kTicks);
    if (snap) {
        SnapEnds(min, max, provisional.major, Zero::NotKept);
    } else {
        ExtendToTop(min, max, provisional);
    }
    // Both ends are multiples of the provisional step; the data lie to one side of zero.
    const AxisTicks ticks = ChooseTicks(SpanOf(min, max, provisional.major), fine, kTicks);
    major = ticks.major.Value();
    minor = ticks.minor.Value();
}

void KvRange::ContourRangeInclZero(double& min, double& max, double& interval, int count) {
    const double magnitude = Magnitude(min, max);
    const int decade = DecadeOf(magnitude);
    const double mantissa = MantissaClass(magnitude, decade);
    // The span from zero, where the data lie to one side of it: the contours run from there.
    const double span = std::max(max, 0.0) - std::min(min, 0.0);
    const int n = ContoursToTop(count, mantissa, decade, span);
    const auto [step, snapStep] = ContourIncrement(mantissa, n, decade);
    interval = step.Value();
    SnapEnds(min, max, snapStep, Zero::Kept);
}

void KvRange::ContourRangeExclZero(double& min, double& max, double& interval, int count) {
    ContoursAwayFromZero(min, max, interval, count, max - min);
}

void KvRange::Increment(double mantissa, int n, double& interval, double& snapStep) {
    const auto [step, snap] = ContourIncrement(mantissa, n, 0);
    interval = step.Value();
    snapStep = snap.Value();
}

double KvRange::Scale(double x) {
    return Decimal{1, DecadeOf(x)}.Value();
}
