/*
 * Checks how a line is divided between two end sizes: DivideLine returns only the inner points, as
 * fractions of the length, and CountLineElements gives the number of elements. Unusable input must
 * give no points, while excessive counts must throw.
 */
#include <cmath>
#include <limits>

#include "meshkit/LineMesher.h"
#include "tests/support/TestSupport.h"

namespace Korva::MeshKit {
namespace {

using testing::DoubleEq;
using testing::ElementsAre;
using testing::IsEmpty;

TEST(LineMesher, EqualSizesGiveEqualElements) {
    EXPECT_THAT(DivideLine(2, 0.5, 0.5),
                ElementsAre(DoubleEq(0.25), DoubleEq(0.5), DoubleEq(0.75)));
    // A line shorter than the size stays one element and has no inner points.
    EXPECT_THAT(DivideLine(0.1, 0.5, 0.5), IsEmpty());
}

TEST(LineMesher, GradesByAConstantRatioAndAlikeFromEitherEnd) {
    constexpr double kLength = 10;
    const std::vector<double> forward = DivideLine(kLength, 0.1, 1);
    const std::vector<double> backward = DivideLine(kLength, 1, 0.1);
    ASSERT_EQ(forward.size(), 25u);
    ASSERT_EQ(backward.size(), forward.size());
    EXPECT_NEAR(forward.front() * kLength, 0.1, 0.01);
    EXPECT_NEAR(backward.front() * kLength, 1, 0.1);

    const double ratio = (forward[1] - forward[0]) / forward[0];
    for (std::size_t i = 2; i < forward.size(); ++i) {
        EXPECT_NEAR((forward[i] - forward[i - 1]) / (forward[i - 1] - forward[i - 2]), ratio, 1e-9);
        // Reversing the sizes mirrors the points, so point i from one end pairs with point i from
        // the other.
        EXPECT_NEAR(forward[i], 1 - backward[forward.size() - 1 - i], 1e-15);
    }
}

TEST(LineMesher, RoundLengthsSurviveTruncationToAGrid) {
    constexpr double kSize = 300'000;
    for (int twentieths = 1; twentieths < 400; ++twentieths) {
        const double length = kSize * twentieths / 20;
        // At 30 twentieths the length is 450000, or 1.5 elements; 449997 and 450003 must still
        // count alike, so no rounding threshold may lie there.
        EXPECT_EQ(CountLineElements(length - 3, kSize, kSize),
                  CountLineElements(length + 3, kSize, kSize))
            << length;
    }
}

TEST(LineMesher, UselessSizesAndLengthsDivideNothing) {
    for (const double bad : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        EXPECT_THAT(DivideLine(10, bad, 1), IsEmpty());
        EXPECT_THAT(DivideLine(10, 1, bad), IsEmpty());
        EXPECT_THAT(DivideLine(bad, 1, 1), IsEmpty());
    }
}

TEST(LineMesher, RefusesTooManyElements) {
    EXPECT_THROW(DivideLine(1, 1e-8, 1e-8), TooManyElements);
    // This quotient overflows a double to infinity, which must also be refused.
    EXPECT_THROW(DivideLine(1e300, 1e-300, 1e-300), TooManyElements);
}

}  // namespace
}  // namespace Korva::MeshKit
