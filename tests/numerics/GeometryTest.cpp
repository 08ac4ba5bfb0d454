/*
 * Checks transformations, angles, line crossings and ray hits against results worked out by hand
 * or from vector formulas. Each test builds its own objects, so none depends on another having
 * run. Several repeat a case at extreme lengths, where a square or product would underflow to zero
 * or overflow to infinity, because the answers must not depend on the unit.
 */
#include <numbers>
#include <random>

#include "kvutil/algebra/Scalar.h"
#include "kvutil/numerics/GenTrans.h"
#include "kvutil/numerics/Geometry.h"
#include "tests/numerics/Matchers.h"
#include "tests/support/TestSupport.h"

namespace Korva {
namespace {

using std::numbers::pi;
using Testing::IsAt;
using Util::CGenTrans;
using Vector = Vec3<double>;

// The same `move` collects the steps, so each expectation continues from the previous point. The
// quarter turn about the z direction through (1, 0, 0) takes (2, 4, 6), which lies (1, 4) from the
// axis, to (-4, 1) from it, hence (-3, 1, 6).
TEST(GenTrans, StepsActInTheOrderAdded) {
    CGenTrans move;
    move.Shift({1, 2, 3}, 2);
    EXPECT_THAT(move.Transform({}), IsAt(2, 4, 6));
    move.Rotate(pi / 2, {0, 0, 1}, {1, 0, 0});
    EXPECT_THAT(move.Transform({}), IsAt(-3, 1, 6));
    move.Reflect({0, 0, 1}, {0, 0, 5});
    EXPECT_THAT(move.Transform({}), IsAt(-3, 1, 4));
    // Scaling works from the centre: -3 lies -4 from 1, doubled to -8, which gives -7.
    move.Scale(2, {1, 1, 1});
    EXPECT_THAT(move.Transform({}), IsAt(-7, 1, 7));
    move.Reset();
    // A zero normal falls back to the z direction, so only z changes sign.
    move.Reflect({}, {});
    EXPECT_THAT(move.Transform({1, 2, 3}), IsAt(1, 2, -3));
}

TEST(GenTrans, RotatesAndReflectsAboutAnyAxisOfAnyLength) {
    const Vector p{0.3, -1.2, 2.5};
    for (const Vector axis : {Vector{1, 0, 0}, {2, 3, -5}, {1, -1, -1}, {-1, 1, 1 + 1e-13}}) {
        const Vector n = axis / Norm(axis);
        // For a quarter turn the cosine is 0 and the sine 1, which leaves these two terms of the
        // rotation formula.
        const Vector turned = Cross(n, p) + Dot(n, p) * n;
        const Vector mirrored = p - 2 * Dot(n, p) * n;
        // The square of 1e-200 underflows to 0 and that of 1e200 overflows, so the axis cannot be
        // normalised by plainly squaring its components.
        for (const double length : {1e-200, 1e-9, 1.0, 1e200}) {
            CGenTrans turn, mirror;
            turn.Rotate(pi / 2, axis * length, {});
            mirror.Reflect(axis * length, {});
            EXPECT_THAT(turn.Transform(p), IsAt(turned.x, turned.y, turned.z));
            EXPECT_THAT(mirror.Transform(p), IsAt(mirrored.x, mirrored.y, mirrored.z));
        }
    }
}

TEST(GenTrans, ScalesAlongLocalAxesHoweverCloseTheirPoints) {
    const Vector origin{1, 1, 1};
    for (const double size : {1.0, 1e-5}) {
        CGenTrans stretch;
        // The first point sets the local x axis, here global y; the second fixes the local xy
        // plane, which makes local y global z and local z global x. The point lies (1, 1, 1) from
        // the origin, so its offsets become 4, 2 and 3 in global x, y and z.
        stretch.Scale({2, 3, 4}, origin + size * Vector{0, 1, 0}, origin + size * Vector{0, 5, 1},
                      origin);
        EXPECT_THAT(stretch.Transform({2, 2, 2}), IsAt(5, 3, 4));
    }
}

TEST(Geometry, Angles) {
    EXPECT_DOUBLE_EQ(Angle({2, 0, 0}, {-3, 3, 0}, false), 0.75 * pi);
    // A zero vector has no direction and counts as perpendicular. The last argument selects
    // degrees.
    EXPECT_DOUBLE_EQ(Angle({1, 0, 0}, {}, true), 90);
    EXPECT_EQ(Angle({1, 1, 1}, {2, 2, 2}, true), 0);
    EXPECT_DOUBLE_EQ(Angle({1, 0, 0}, {1, 1, 0}, {0, 0, 1}, true), 45);
    EXPECT_DOUBLE_EQ(Angle({1, 0, 0}, {1, 1, 0}, {0, 0, -1}, true), 135);
    EXPECT_DOUBLE_EQ(Angle({1, 0, 0}, {1, 1e-12, 0}, {0, 0, -1}, true), -180);
    // Short vectors have directions too.
    EXPECT_EQ(Angle({1e-20, 0, 0}, {2e-20, 0, 0}, true), 0);
    EXPECT_DOUBLE_EQ(Angle({1e-20, 0, 0}, {1e-20, 1e-20, 0}, true), 45);
    EXPECT_DOUBLE_EQ(Angle({1e-20, 0, 0}, {1e-20, 1e-20, 0}, {0, 0, -1e-30}, true), 135);
    // Here even the products of two components, about 1e-340, vanish, so the sense of the turn
    // survives only if the vectors are scaled first.
    EXPECT_DOUBLE_EQ(Angle({1e-170, 0, 0}, {1e-170, 1e-170, 0}, {0, 0, -1}, true), 135);
    // Vectors in line have no sense of turning, whatever rounding leaves of their cross product;
    // only the arc cosine rounds near its ends.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-1, 1);
    for (int i = 0; i < 200; ++i) {
        const Vector a{coordinate(random), coordinate(random), coordinate(random)};
        const Vector normal{coordinate(random), coordinate(random), coordinate(random)};
        // Near its ends the arc cosine turns an error of 1e-16 in the cosine into about 1e-8
        // radians, or 1e-6 degrees, which the tolerance has to admit.
        EXPECT_NEAR(Angle(a, -3 * a, normal, true), 180, 1e-5) << testing::PrintToString(a);
        EXPECT_NEAR(Angle(a, 0.7 * a, normal, true), 0, 1e-5) << testing::PrintToString(a);
    }
    EXPECT_DOUBLE_EQ(Angle({1e200, 0, 0}, {1e200, 1e200, 0}, {0, 0, -1e200}, true), 135);
    EXPECT_EQ(MaxMin(-1, 0, 3), 0);
    EXPECT_EQ(MaxMin(5, 0, 3), 3);
    // A NaN comes back as the upper bound.
    EXPECT_EQ(MaxMin(NaNQuiet(), 0, 3), 3);
}

TEST(Geometry, LinesCross) {
    Vec2<double> t;
    EXPECT_TRUE(Intersect({0, 0}, {2, 0}, {5, -1}, {5, 3}, t));
    // The lines are unbounded, so 2.5 lies beyond the second point. The second parameter runs
    // backwards, from the last point to the first: the crossing at y = 0 is 3 of 4 units away from
    // (5, 3), hence 0.75.
    EXPECT_EQ(t, (Vec2{2.5, 0.75}));
    EXPECT_FALSE(Intersect({0, 0}, {2, 0}, {1, 1}, {5, 1}, t));
    // Failure resets the parameters, so those of the previous call do not linger.
    EXPECT_EQ(t, Vec2<double>());

    // Seen along y, these skew lines cross.
    EXPECT_TRUE(Intersect({1, 0, 1}, {3, 4, 1}, {2, 7, 0}, {2, 9, 4}, {0, 3, 0}, t));
    EXPECT_EQ(t, (Vec2{0.5, 0.75}));
    // A zero normal gives no direction to look along, so the call fails.
    EXPECT_FALSE(Intersect({1, 0, 1}, {3, 4, 1}, {2, 7, 0}, {2, 9, 4}, {}, t));
    // Only the direction of the normal counts, and lines may be as short as the unit makes them.
    for (const Vector normal : {Vector{0, 0, 1}, {0, 0, 1e-20}, {0, 0, 1e20}, {0, 0, -3}}) {
        SCOPED_TRACE(testing::PrintToString(normal));
        EXPECT_TRUE(Intersect({0, 0, 0}, {2, 0, 0}, {1, -1, 5}, {1, 3, 5}, normal, t));
        EXPECT_EQ(t, (Vec2{0.5, 0.75}));
        EXPECT_TRUE(
            Intersect({0, 0, 0}, {2e-9, 0, 0}, {1e-9, -1e-9, 5}, {1e-9, 3e-9, 5}, normal, t));
        EXPECT_NEAR(t.x, 0.5, 1e-15);
        EXPECT_NEAR(t.y, 0.75, 1e-15);
    }

    // Parallel or not whatever the unit: the same lines in metres, micrometres and kilometres.
    for (const double scale : {1.0, 1e-6, 1e3, 1e-200, 1e200}) {
        SCOPED_TRACE(scale);
        EXPECT_TRUE(
            Intersect({0, 0}, {2 * scale, 0}, {5 * scale, -scale}, {5 * scale, 3 * scale}, t));
        EXPECT_NEAR(t.x, 2.5, 1e-12);
        EXPECT_NEAR(t.y, 0.75, 1e-12);
        // A slope difference of 1e-12 counts as parallel at each scale, so the tolerance must be
        // relative to the lengths.
        EXPECT_FALSE(Intersect({0, 0}, {scale, 0}, {0, scale}, {scale, scale * (1 + 1e-12)}, t));
    }
}

TEST(Geometry, RayMeetsTriangle) {
    // The triangle has its corners at the origin and one unit along x and y. A ray runs on past
    // `through`, may come from either side and hits on an edge (0.5 + 0.5 = 1). It misses when it
    // points away, passes outside or lies in the plane.
    const struct {
        Vector from, through;
        bool hits;
    } rays[] = {
        {{0.25, 0.25, 1}, {0.25, 0.25, 0.9}, true}, {{0.25, 0.5, -1}, {0.25, 0.5, 1}, true},
        {{0.5, 0.5, 1}, {0.5, 0.5, 0}, true},       {{0.25, 0.25, 1}, {0.25, 0.25, 2}, false},
        {{0.6, 0.5, 1}, {0.6, 0.5, 0}, false},      {{-0.1, 0.5, 1}, {-0.1, 0.5, 0}, false},
        {{0.5, -0.1, 1}, {0.5, -0.1, 0}, false},    {{-1, 0.5, 0}, {1, 0.5, 0}, false},
    };
    for (const auto& ray : rays) {
        Vector hit{9, 9, 9};
        EXPECT_EQ(intersect3D_RayTriangle({ray.from, ray.through},
                                          {Vector{}, Vector{1, 0, 0}, Vector{0, 1, 0}}, hit),
                  ray.hits);
        // A miss must leave the output untouched, which the starting value of 9 reveals. The rays
        // that hit are vertical, so they keep their x and y.
        EXPECT_THAT(hit, ray.hits ? IsAt(ray.from.x, ray.from.y, 0) : IsAt(9, 9, 9));
        // The same in a tiny and in a huge unit, where products of three lengths would vanish or
        // overflow.
        for (const double scale : {1e-120, 1e120}) {
            SCOPED_TRACE(scale);
            Vector scaledHit{9, 9, 9};
            EXPECT_EQ(intersect3D_RayTriangle({ray.from * scale, ray.through * scale},
                                              {Vector{}, Vector{scale, 0, 0}, Vector{0, scale, 0}},
                                              scaledHit),
                      ray.hits);
            if (ray.hits) {
                // Dividing by the scale first keeps the absolute tolerance of `IsAt` meaningful.
                EXPECT_THAT(scaledHit / scale, IsAt(ray.from.x, ray.from.y, 0));
            }
        }
    }
}

}  // namespace
}  // namespace Korva
