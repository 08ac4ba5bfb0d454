#include <array>
#include <cmath>
#include <limits>

#include "kvutil/algebra/Scalar.h"
#include "kvutil/numerics/KvRange.h"
#include "tests/support/TestSupport.h"

namespace Korva {
namespace {

using testing::DoubleEq;
using testing::Pointwise;

enum Options { kFine = 1, kSnap = 2, kZero = 4 };

std::array<double, 4> Chart(double min, double max, int options) {
    std::array<double, 4> axis = {min, max};
    KvRange::ChartRange(axis[0], axis[1], axis[2], axis[3], options & kFine, options & kSnap,
                        options & kZero);
    return axis;
}

std::array<double, 3> Contours(double min, double max, int count, int options) {
    std::array<double, 3> range = {min, max};
    KvRange::ContourRange(range[0], range[1], range[2], count, options & kZero);
    return range;
}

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
        EXPECT_THAT(Chart(c.min, c.max, c.options), Pointwise(DoubleEq(), c.axis))
            << c.min << " to " << c.max << ", options " << c.options;
    }
}

TEST(KvRange, ContourIntervals) {
    // clang-format off
    const struct { double min, max; int count, options; std::array<double, 3> range; } cases[] = {
        {0,   37,  10,  0,     {0, 40, 5}},
        {0,   73,  10,  0,     {0, 80, 10}},
        {0,   100, 7,   0,     {0, 100, 20}},
        {0,   100, 8,   0,     {0, 100, 10}},
        {-12, 19,  100, 0,     {-12.5, 20, 0.5}},
        {0,   0,   10,  0,     {0, 1, 0.1}},  // ten steps of 0.1 reach 1
        {110, 160, 5,   0,     {100, 175, 5}},
        {5,   5,   10,  0,     {4, 6, 0.025}},
        {5,   5,   10,  kZero, {0, 5, 0.05}},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_THAT(Contours(c.min, c.max, c.count, c.options), Pointwise(DoubleEq(), c.range))
            << c.min << " to " << c.max << ", count " << c.count;
    }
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
        for (const double scale : {1e-15, 1e-9, 1e-3, 1e6}) {
            SCOPED_TRACE(testing::Message() << c.min << " to " << c.max << " times " << scale);
            const std::array<double, 4> scaled = Chart(c.min * scale, c.max * scale, c.options);
            const std::array<double, 3> scaledRange =
                Contours(c.min * scale, c.max * scale, 10, c.options);
            for (std::size_t i = 0; i < axis.size(); ++i) {
                EXPECT_NEAR(scaled[i], axis[i] * scale, 1e-12 * std::abs(axis[i] * scale)) << i;
            }
            for (std::size_t i = 0; i < range.size(); ++i) {
                EXPECT_NEAR(scaledRange[i], range[i] * scale, 1e-12 * std::abs(range[i] * scale));
            }
        }
    }
    // Data that end on a tick end there, not a step beyond.
    EXPECT_THAT(Chart(0, 0.3, kSnap | kFine),
                Pointwise(DoubleEq(), std::array{0.0, 0.3, 0.05, 0.01}));
}

TEST(KvRange, AlwaysCoversTheData) {
    constexpr double kMax = std::numeric_limits<double>::max();
    const double ends[] = {-kMax, -1e300, -8.1, -1, -0.3, 2e-10, 0.1, 0.7, 2, 999.9, 1e300, kMax};
    const auto covers = [](const auto& axis, double min, double max) {
        return axis[0] <= min + 1e-14 * std::abs(min) && axis[1] >= max - 1e-14 * std::abs(max) &&
               axis[0] < axis[1] && axis[2] > 0;
    };
    for (const double min : ends) {
        for (const double max : ends) {
            for (int options = 0; min <= max && options < 8; ++options) {
                EXPECT_TRUE(covers(Chart(min, max, options), min, max)) << min << " to " << max;
                EXPECT_TRUE(covers(Contours(min, max, 10, options), min, max)) << min << " " << max;
            }
        }
    }
}

TEST(KvRange, FloatEndsStayFinite) {
    float min = -1e38f, max = 3e38f, major = 0, minor = 0;
    KvRange::ChartRange(min, max, major, minor, false, false, false);
    EXPECT_THAT((std::array{min, max, major, minor}),
                testing::ElementsAre(-1e38f, std::numeric_limits<float>::max(), 1e38f, 2e37f));
}

}  // namespace
}  // namespace Korva
