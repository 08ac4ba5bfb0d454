/*
 * Checks that chart and contour limits are round, cover the data and have usable steps. `Chart`
 * and `Contours` wrap the calls under test, which overwrite their arguments, and return the
 * results as arrays. Tables fix the exact choices, while sweeps over magnitudes and options check
 * general properties, partly through `Covers`. `Text` and `Decimal` go through decimal text, so
 * that expected ends carry no rounding from multiplication.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <utility>

#include "kvutil/algebra/Scalar.h"
#include "kvutil/numerics/KvRange.h"
#include "tests/support/TestSupport.h"

namespace Korva {
namespace {

using testing::DoubleEq;
using testing::Pointwise;

// Bits that combine with `|`, so a loop from 0 to 7 visits each combination.
enum Options { kFine = 1, kSnap = 2, kZero = 4 };

// The array holds the lower end, the upper end, the major step and the minor step. The ends go in
// as the data and come back as the axis; the steps start at 0 and are output alone.
std::array<double, 4> Chart(double min, double max, int options) {
    std::array<double, 4> axis = {min, max};
    KvRange::ChartRange(axis[0], axis[1], axis[2], axis[3], options & kFine, options & kSnap,
                        options & kZero);
    return axis;
}

// The array holds the two ends and the interval. Of the options only `kZero` matters here; the
// other bits are ignored.
std::array<double, 3> Contours(double min, double max, int count, int options) {
    std::array<double, 3> range = {min, max};
    KvRange::ContourRange(range[0], range[1], range[2], count, options & kZero);
    return range;
}

// Data of 0 to 0, or with an infinite or NaN end, give the default axis from 0 to 1. A single
// value such as 5 is widened to 4 to 6. The options change the ends: 100 to 120 starts at 0
// without `kSnap`, at 100 with it, and at 0 again once `kZero` is added.
TEST(KvRange, ChartAxes) {
    // clang-format off
    const struct { double min, max; int options; std::array<double, 4> axis; } cases[] = {
        {0,    0,          kFine,         {0, 1, 0.2, 0.05}},
        {0,    Infinity(), kSnap,         {0, 1, 0.2, 0.05}},
        {NaNQuiet(), 3,    kSnap,         {0, 1, 0.2, 0.05}},
        {0,    7.3,        0,             {0, 10, 2, 0.5}},
        {0,    7.3,        kFine,         {0, 8, 2, 0.5}},
        {0,    2,          0,             {0, 5, 1, 0.2}},
        {0,    2,          kFine,         {0, 2, 0.5, 0.1}},
        {0,    0.013,      kFine,         {0, 0.015, 0.0025, 0.0005}},
        {-3,   7.3,        0,             {-4, 10, 2, 0.5}},
        {-7.3, 3,          0,             {-10, 4, 2, 0.5}},
        {-3,   7.3,        kSnap,         {-4, 8, 2, 0.5}},
        {-5,   5,          0,             {-10, 10, 2, 0.5}},
        {100,  120,        0,             {0, 200, 100, 20}},
        {100,  120,        kSnap,         {100, 150, 20, 5}},
        {-120, -100,       kSnap,         {-150, -100, 20, 5}},
        {100,  120,        kSnap | kZero, {0, 150, 50, 10}},
        {5,    5,          kSnap,         {4, 6, 1, 0.2}},
        {-4,   -4,         kSnap,         {-5, -3, 1, 0.2}},
    };
    // clang-format on
    for (const auto& c : cases) {
        // `DoubleEq` allows a few units in the last place, so the steps need not match their
        // decimals to the last bit.
        EXPECT_THAT(Chart(c.min, c.max, c.options), Pointwise(DoubleEq(), c.axis))
            << c.min << " to " << c.max << ", options " << c.options;
    }
}

// The count is a wish, not a promise: 0 to 100 gives 5 intervals of 20 for a count of 7 but 10 of
// 10 for a count of 8. The ends may be rounder than the interval: 34478.4 starts at 34450,
// although 34475 is also a multiple of 25 and would cover it.
TEST(KvRange, ContourIntervals) {
    // clang-format off
    const struct { double min, max; int count, options; std::array<double, 3> range; } cases[] = {
        {0,   37,  10,  0,     {0, 40, 5}},
        {0,   73,  10,  0,     {0, 80, 10}},
        {0,   100, 7,   0,     {0, 100, 20}},
        {0,   100, 8,   0,     {0, 100, 10}},
        {-12, 19,  100, 0,     {-12.5, 20, 0.5}},
        {0,   0,   10,  0,     {0, 1, 0.1}},  // ten steps of 0.1 reach 1
        {110, 160, 5,   0,     {110, 160, 10}},
        {5,   5,   10,  0,     {4, 6, 0.25}},
        {5,   5,   10,  kZero, {0, 5, 0.5}},
        {-4496.67, -4016.87, 10, 0, {-4500, -4000, 50}},
        {34478.4, 34715.9,   10, 0, {34450, 34750, 25}},
        {-0.354, -0.330,     10, 0, {-0.355, -0.33, 0.0025}},
        {16.3662, 16.4524,   10, kZero, {0, 17.5, 2.5}},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_THAT(Contours(c.min, c.max, c.count, c.options), Pointwise(DoubleEq(), c.range))
            << c.min << " to " << c.max << ", count " << c.count;
    }
}

// However narrow the data and wherever they lie, with zero or without, the contours number between
// half and twice those asked for, and without zero most of them fall across the data.
TEST(KvRange, ContoursNumberNearTheCountAsked) {
    // The fixed seed makes a failure repeatable.
    std::mt19937_64 random(26);
    std::uniform_real_distribution<> uniform(-1, 1);
    for (int i = 0; i < 20000; ++i) {
        // Magnitudes run from 1e-5 to 1e8, and widths from a thousandth to about three times the
        // magnitude.
        const double magnitude = std::pow(10, 6.5 * uniform(random) + 1.5);
        // This is used as the lower end of the data, not their middle.
        const double centre = uniform(random) * magnitude;
        const double width = magnitude * std::pow(10, 1.75 * uniform(random) - 1.25);
        // Counts of 5, 10 and 20 take turns with a period of 3 and the options with a period of 2,
        // so six successive passes meet each pairing.
        const int count = 5 << (i % 3);
        const int options = i % 2 == 0 ? 0 : kZero;
        const std::array<double, 3> range = Contours(centre, centre + width, count, options);
        // The number of intervals; the contour lines at both ends make one more.
        const double contours = (range[1] - range[0]) / range[2];
        EXPECT_TRUE(contours >= count / 2.0 && contours <= 2.0 * count)
            << centre << " to " << centre + width << ", count " << count << ", options " << options
            << ": " << range[0] << " to " << range[1] << " by " << range[2];
        // Without zero the contours fall across the data, not across a range many times as wide.
        const double reach = std::max(std::abs(centre), std::abs(centre + width));
        // The condition leaves out data that straddle zero, whose width is at least their reach,
        // and those that come close to it. Data from 1 to 2.9 still qualify, as 1.9 / 2.9 is
        // 0.655.
        if (options == 0 && width <= 0.667 * reach) {
            EXPECT_GE(width / range[2], count / 4.0)
                << centre << " to " << centre + width << ", count " << count << ": " << range[0]
                << " to " << range[1] << " by " << range[2];
        }
    }
}

/// The shortest text of `value` in up to `digits` figures.
std::string Text(double value, int digits = 15) {
    char text[32];
    // The size bounds the write, and 32 characters hold the longest text asked for here, 17
    // figures with sign, point and exponent.
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    return text;
}

/// The double nearest to `mantissa` times 10 to the `exponent`, as the text of the number reads.
double Decimal(double mantissa, int exponent) {
    // Reading the text rounds once, whereas multiplying rounds again: 3 * 0.1 is not the double
    // 0.3, but "3e-1" reads as exactly that. The mantissa must print without an exponent of its
    // own, since `std::stod` would stop at the second one and drop it.
    return std::stod(Text(mantissa) + "e" + std::to_string(exponent));
}

// An axis is the same in any unit: the data times a power of ten give the axis times it.
TEST(KvRange, AxesScaleWithTheirData) {
    const struct {
        double min, max;
        int options;
    } cases[] = {
        {0, 7.3, 0},  {0, 7.3, kFine},           {-3, 7.3, kSnap},
        {-5, 5, 0},   {100, 120, kSnap},         {100, 120, 0},
        {0, 0.37, 0}, {0.3, 0.7, kSnap | kFine}, {5, 5.3, kSnap},
    };
    for (const auto& c : cases) {
        const std::array<double, 4> axis = Chart(c.min, c.max, c.options);
        const std::array<double, 3> range = Contours(c.min, c.max, 10, c.options);
        for (const int exponent : {-15, -9, -3, 6}) {
            const double scale = Decimal(1, exponent);
            SCOPED_TRACE(testing::Message() << c.min << " to " << c.max << " times " << scale);
            const double min = Decimal(c.min, exponent);
            const double max = Decimal(c.max, exponent);
            const std::array<double, 4> scaled = Chart(min, max, c.options);
            const std::array<double, 3> scaledRange = Contours(min, max, 10, c.options);
            for (std::size_t i = 0; i < axis.size(); ++i) {
                // The tolerance is relative, so an end at zero must stay exactly zero in any unit.
                EXPECT_NEAR(scaled[i], axis[i] * scale, 1e-12 * std::abs(axis[i] * scale)) << i;
            }
            for (std::size_t i = 0; i < range.size(); ++i) {
                EXPECT_NEAR(scaledRange[i], range[i] * scale, 1e-12 * std::abs(range[i] * scale));
            }
        }
    }
}

/// Whether the axis covers the data, exactly, and has finite ends and finite positive steps.
template <std::size_t kSize>
bool Covers(const std::array<double, kSize>& axis, double min, double max) {
    // The comparison rejects zero, negative and NaN steps, and `isfinite` rejects infinite ones.
    const auto isStep = [](double step) { return step > 0 && std::isfinite(step); };
    return std::isfinite(axis[0]) && std::isfinite(axis[1]) && axis[0] <= min && axis[1] >= max &&
           axis[0] < axis[1] && std::all_of(axis.begin() + 2, axis.end(), isStep);
}

TEST(KvRange, AlwaysCoversTheData) {
    // From `-kMax` to `kMax` the plain difference overflows to infinity, while near `kTiniest` a
    // fraction of the width underflows to 0. Both would spoil the steps if used as they are.
    constexpr double kMax = std::numeric_limits<double>::max();
    constexpr double kTiniest = std::numeric_limits<double>::denorm_min();
    const double ends[] = {-kMax,  -1.7e308, -1e308,    -1e300,  -8.1,     -1,
                           -0.3,   -1e-310,  -kTiniest, 0,       kTiniest, 2 * kTiniest,
                           1e-320, 1e-310,   2e-10,     0.1,     0.7,      2,
                           999.9,  1e300,    1e308,     1.7e308, kMax};
    for (const double min : ends) {
        for (const double max : ends) {
            // The test on `min` and `max` sits in the loop condition, so pairs in the wrong order
            // run no pass.
            for (int options = 0; min <= max && options < 8; ++options) {
                // The tables above fix the result for this pair.
                if (min == 0 && max == 0) continue;
                EXPECT_TRUE(Covers(Chart(min, max, options), min, max))
                    << min << " to " << max << ", options " << options;
                EXPECT_TRUE(Covers(Contours(min, max, 10, options), min, max))
                    << min << " to " << max << ", options " << options;
            }
        }
    }
}

// Data that end on a round value, as its text reads, end there; data beyond it by the least amount
// are covered. The expected ends are the decimals, read as text.
TEST(KvRange, EndsAreRoundAndNeverInsideTheData) {
    EXPECT_EQ(Chart(0, 1e-5, 0)[1], 1e-5);
    EXPECT_EQ(Chart(0, 0.3, kSnap | kFine)[1], 0.3);
    // The sum is 0.30000000000000004, one step above the double 0.3, so an end of 0.3 would leave
    // the data outside.
    EXPECT_EQ(Chart(0, 0.1 + 0.2, kSnap | kFine)[1], 0.4);  // beyond 0.3, so ticks of 0.1
    EXPECT_EQ(Chart(-0.1 - 0.2, 0, kSnap | kFine)[0], -0.4);
    EXPECT_EQ(Chart(0, 0.1 + 0.2, kSnap)[1], 0.4);
    // At the lower end the same sum may start at 0.3, which lies below it.
    EXPECT_EQ(Chart(0.1 + 0.2, 0.31, kSnap)[0], 0.3);
    for (int exponent = -30; exponent <= 30; ++exponent) {
        for (const double mantissa : {1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 7.0, 8.0, 9.9}) {
            const double top = Decimal(mantissa, exponent);
            for (int options = 0; options < 8; ++options) {
                SCOPED_TRACE(testing::Message() << top << ", options " << options);
                const std::array<double, 4> axis = Chart(0, top, options);
                // The assertion ends the test at the first failure, which spares the remaining
                // passes of the sweep their messages.
                ASSERT_TRUE(Covers(axis, 0, top));
                // The end is a short decimal, read as its text reads.
                EXPECT_EQ(std::stod(Text(axis[1], 6)), axis[1]) << Text(axis[1], 17);
                const std::array<double, 3> range = Contours(0, top, 10, options);
                ASSERT_TRUE(Covers(range, 0, top));
                EXPECT_EQ(std::stod(Text(range[1], 6)), range[1]) << Text(range[1], 17);
                // The next double above `top` is the smallest excess there can be; a tolerance in
                // the rounding would swallow it.
                const double above = std::nextafter(top, 2 * top);
                EXPECT_TRUE(Covers(Chart(0, above, options), 0, above));
            }
        }
    }
}

TEST(KvRange, FloatEndsStayFinite) {
    // With steps of 1e38 the next end beyond 3e38 would be 4e38, which a float cannot hold, so the
    // end stops at the largest float, about 3.4e38.
    float min = -1e38f, max = 3e38f, major = 0, minor = 0;
    KvRange::ChartRange(min, max, major, minor, false, false, false);
    EXPECT_THAT((std::array{min, max, major, minor}),
                testing::ElementsAre(-1e38f, std::numeric_limits<float>::max(), 1e38f, 2e37f));

    // Steps too small for a float are not 0, on which a loop over the ticks would never end.
    const float least = std::numeric_limits<float>::denorm_min();
    for (const auto& [low, high] : {std::pair{0.0f, least},
                                    {0.0f, 2 * least},
                                    {-least, 0.0f},
                                    {least, 3 * least},
                                    {0.0f, 1e-44f}}) {
        for (int options = 0; options < 8; ++options) {
            SCOPED_TRACE(testing::Message() << low << " to " << high << ", options " << options);
            // `ChartRange` overwrote both ends in the previous pass, so they are set again.
            min = low;
            max = high;
            // The literal bits are those of `kFine`, `kSnap` and `kZero`.
            KvRange::ChartRange(min, max, major, minor, options & 1, options & 2, options & 4);
            EXPECT_TRUE(min <= low && high <= max && min < max);
            EXPECT_GT(minor, 0);
            EXPECT_GE(major, minor);
            // Limits the minor ticks to ten thousand, so that a loop over them stays short.
            EXPECT_LE(max / minor - min / minor, 1e4);
        }
    }
}

}  // namespace
}  // namespace Korva
