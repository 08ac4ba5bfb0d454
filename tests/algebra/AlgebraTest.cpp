/*
 * Checks numerical helpers against results that can be worked out by hand, including rounding,
 * limits and refused input.
 */
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "kvutil/algebra.h"

namespace Korva {
namespace {

// A rule of n points is exact up to degree 2n - 1. Over -1 to 1, two points at 1 / sqrt(3) either
// side of 0 with weight 1 give 2/3 for the square.
TEST(Algebra, GaussRulesIntegratePolynomialsExactly) {
    for (int n = 1; n <= 12; ++n) {
        for (int power = 0; power < 2 * n; ++power) {
            double integral = 0;
            for (int i = 1; i <= n; ++i) {
                integral += GaussWgt(n, i) * std::pow(GaussPos(n, i), power);
            }
            EXPECT_NEAR(integral, power % 2 == 0 ? 2.0 / (power + 1) : 0, 1e-15) << n << " points";
        }
    }
    EXPECT_DOUBLE_EQ(GaussPos(2, 1), -1 / std::sqrt(3.0));
    EXPECT_THROW(GaussPos(2, 0), std::out_of_range);
    EXPECT_THROW(GaussWgt(2, 3), std::out_of_range);
}

TEST(Algebra, CircleCentreKeepsItsDigitsFarFromTheOrigin) {
    // All three offsets are 5 long. Squared coordinates reach 4.9e17, beyond 2^53, where doubles
    // start to skip integers.
    const Vec2<double> site{5e8, -7e8};
    Vec2<double> centre;
    ASSERT_TRUE(CircleCentre(site + Vec2<double>{5, 0}, site + Vec2<double>{3, 4},
                             site + Vec2<double>{-4, 3}, centre));
    EXPECT_EQ(centre, site);

    EXPECT_FALSE(CircleCentre({0, 0}, {0.1, 0.3}, {0.3, 0.9}, centre));
    EXPECT_FALSE(CircleCentre({1, 1}, {1, 1}, {2, 0}, centre));
    EXPECT_FALSE(CircleCentre({NaNQuiet(), 0}, {0, 1}, {1, 0}, centre));
    // Refused input has left the earlier result in place.
    EXPECT_EQ(centre, site);
}

TEST(Algebra, TriangleAreaIgnoresTheWinding) {
    // Edges (0, 3, 4) and (2, 0, 0) have the cross product (0, 8, -6), of length 10.
    EXPECT_DOUBLE_EQ(TriangleArea({1, 1, 1}, {1, 4, 5}, {3, 1, 1}), 5);
    EXPECT_DOUBLE_EQ(TriangleArea({1, 1, 1}, {3, 1, 1}, {1, 4, 5}), 5);
}

TEST(Algebra, RoundGivesTheNearestFloat) {
    EXPECT_EQ(Round(0.0160004F, 6), 0.016F);
    EXPECT_EQ(Round(0.0160006F, 6), 0.016001F);
    EXPECT_EQ(Round(-2.5F, 0), -3.0F);
    // Ten to the 400th overflows a double, yet the value must come back unchanged.
    EXPECT_EQ(Round(1.5F, 400), 1.5F);
}

TEST(Algebra, ArcCosForgivesOnlyRounding) {
    EXPECT_EQ(ArcCos(1.0000005), 0);
    EXPECT_EQ(ArcCos(-1.0000005), std::numbers::pi);
    EXPECT_THROW(ArcCos(-1.00001), std::runtime_error);
    EXPECT_TRUE(std::isnan(ArcCos(NaNQuiet())));
}

TEST(Algebra, DirectionCosinesGiveLocalComponents) {
    // Without scaling the axes to unit length the result would be (4, 9, 4).
    const Util::CDirCos axes({0, 2, 0}, {0, 0, 3}, {4, 0, 0}, false);
    EXPECT_EQ(axes.GtoL({1, 2, 3}), (Vec3<double>{2, 3, 1}));
}

}  // namespace
}  // namespace Korva
