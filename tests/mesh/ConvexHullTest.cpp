/*
 * Builds convex hulls from random, grid and hand-picked points and has their faces judged by the
 * helpers HullFaults and SpanSpace, so no expected face list is written out. Input that does not
 * span space must give an invalid hull without faces. The last test cuts a cube with line segments
 * and compares the crossing points, whatever their order.
 */
#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>

#include "kvutil/mesh/ConvexHull.h"
#include "tests/mesh/HullChecks.h"
#include "tests/support/TestSupport.h"

namespace Korva::Util::Mesh {
namespace {

using Points = std::vector<Vec3<double>>;
using testing::IsEmpty;

const Points kCube{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                   {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};

// Seventeen significant digits identify a double exactly, and the braces let a failing set of
// points be pasted back as an initializer.
std::string Listed(const Points& points) {
    std::ostringstream text;
    text.precision(17);
    for (const auto& [x, y, z] : points) {
        text << "{" << x << ", " << y << ", " << z << "}, ";
    }
    return text.str();
}

/// Either the exact hull, or for points that do not span space, none.
void ExpectHullOrNone(const Points& points) {
    const CConvexHull hull(points);
    // The vertices come back as given, repeats and order included, even where there is no hull.
    EXPECT_EQ(hull.Vertices(), points);
    if (Testing::SpanSpace(points)) {
        EXPECT_TRUE(hull.IsValid());
        EXPECT_THAT(Testing::HullFaults(points, hull.Faces()), IsEmpty()) << Listed(points);
    } else {
        EXPECT_FALSE(hull.IsValid());
        EXPECT_THAT(hull.Faces(), IsEmpty());
    }
}

TEST(ConvexHull, RandomPointsWithRepeatsGiveTheExactHull) {
    std::mt19937 random(17);
    std::uniform_real_distribution<double> unit(0, 1);
    for (std::size_t trial = 0; trial < 300; ++trial) {
        Points points;
        // Gives 4 to 43 points. After the first, about one draw in three repeats an earlier point
        // exactly.
        const std::size_t count = 4 + random() % 40;
        while (points.size() < count) {
            if (!points.empty() && random() % 3 == 0)
                points.push_back(points[random() % points.size()]);
            else
                points.push_back({unit(random), unit(random), unit(random)});
        }
        ExpectHullOrNone(points);
    }
}

TEST(ConvexHull, GridPointsGiveTheExactHullAtAnyStepAndPlace) {
    // The extreme steps strain products of coordinates: 1e-300 squared underflows to zero and
    // 1e300 squared overflows. At the far origin a step of 1e-300 is lost in rounding, so the
    // points coincide and no hull is expected.
    const double steps[] = {1, 0.1, 0.001, 1e3, 1e-300, 1e300};
    const Vec3<double> origins[] = {{0, 0, 0}, {1e5, -2e5, 3.3e4}};
    std::mt19937 random(3);
    for (const double step : steps) {
        for (const Vec3<double>& origin : origins) {
            for (std::size_t trial = 0; trial < 100; ++trial) {
                // Subsets of a 3 x 3 x 3 grid, some points twice.
                Points points;
                const std::size_t count = 4 + random() % 24;
                while (points.size() < count) {
                    const auto at = [&] { return static_cast<double>(random() % 3) * step; };
                    // The braces fix the order of the three draws as x, y, z, so a seed gives the
                    // same points with any compiler.
                    points.push_back(origin + Vec3<double>{at(), at(), at()});
                }
                ExpectHullOrNone(points);
            }
        }
    }
}

TEST(ConvexHull, APointGivenTwiceIsOnePoint) {
    const Points pyramid{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5, 0.5, 1}, {1, 0, 0}};
    // Two triangles for the square base and four sides make six; the repeated corner adds none.
    EXPECT_EQ(CConvexHull(pyramid).Faces().size(), 6);

    // Each gave eight faces, some of them inward, flat or with a point in front.
    const Points cases[] = {
        {{0.4, 0.9, 0.1},
         {0.5, 0.5, 0.7},
         {0.5, 0.4, 0.4},
         {0, 0.2, 0.5},
         {0, 0, 0.9},
         {0, 0, 0.9}},
        {{0.7, 0.4, 0.2},
         {0.1, 0.7, 0},
         {0.2, 0.5, 0.3},
         {0.7, 0.3, 0.1},
         {1, 0.1, 0.3},
         {0.1, 0.7, 0}},
        {{0.5, 0, 0.6},
         {0.1, 0.2, 0.9},
         {0.7, 0.3, 0.7},
         {0.9, 0.9, 0.8},
         {0.2, 0.4, 0.2},
         {0.7, 0.3, 0.7}},
        pyramid,
    };
    for (const Points& points : cases) {
        EXPECT_THAT(Testing::HullFaults(points, CConvexHull(points).Faces()), IsEmpty());
    }
}

TEST(ConvexHull, PointsThatDoNotSpanSpaceGiveNone) {
    // In turn: no points, too few, one place five times, a line, the plane x = z, and a
    // tetrahedron spoilt by one NaN.
    const Points cases[] = {
        {},
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        Points(5, {1, 2, 3}),
        {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {5, 5, 5}},
        {{0, 0, 0}, {0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {0, 1, 0}, {3, 4, 3}},
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {std::nan(""), 0, 0}},
    };
    for (const Points& points : cases) {
        const CConvexHull hull(points);
        EXPECT_FALSE(hull.IsValid());
        EXPECT_TRUE(hull.Faces().empty());
        // Sizes are compared instead of points, because a NaN does not equal itself.
        EXPECT_EQ(hull.Vertices().size(), points.size());
        EXPECT_TRUE(hull.IntersectionsWithLineSegment({0.1, 0.1, -1}, {0.1, 0.1, 1}).empty());
    }
}

TEST(ConvexHull, SegmentGivesOnePointForEachFaceThatItMeets) {
    CConvexHull hull(kCube);
    // Invalidate clears the flag but keeps the faces, two for each side of the cube, and the
    // segment queries below still work.
    hull.Invalidate();
    EXPECT_FALSE(hull.IsValid());
    EXPECT_EQ(hull.Faces().size(), 12);

    // The crossings at (0.5, 0.25) miss both diagonals of the square, so one triangle is met per
    // side. Ending on a side counts as meeting it. The point (0.5, 1, 1) is on an edge between two
    // sides and so comes twice. A segment lying within a side's plane gives nothing.
    const struct {
        Vec3<double> from, to;
        Points crossings;
    } cases[] = {
        {{0.5, 0.25, 0.5}, {0.5, 0.25, 2.5}, {{0.5, 0.25, 1}}},
        {{0.5, 0.25, -1}, {0.5, 0.25, 3}, {{0.5, 0.25, 0}, {0.5, 0.25, 1}}},
        {{0.5, 0.25, 2}, {0.5, 0.25, 1}, {{0.5, 0.25, 1}}},
        {{0.5, 0.5, 0.5}, {0.5, 1.5, 1.5}, {{0.5, 1, 1}, {0.5, 1, 1}}},
        {{0.2, 0.2, 0.2}, {0.8, 0.7, 0.6}, {}},
        {{2, 0.5, -1}, {2, 0.5, 2}, {}},
        {{0.2, 0.3, 1}, {0.7, 0.4, 1}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_THAT(hull.IntersectionsWithLineSegment(c.from, c.to),
                    testing::UnorderedElementsAreArray(c.crossings));
    }
}

}  // namespace
}  // namespace Korva::Util::Mesh
