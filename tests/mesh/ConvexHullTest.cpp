#include <algorithm>
#include <cmath>
#include <random>
#include <set>

#include "kvutil/mesh/ConvexHull.h"
#include "tests/support/TestSupport.h"

namespace Korva::Util::Mesh {
namespace {

using Points = std::vector<Vec3<double>>;

const Points kCube{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                   {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};

TEST(ConvexHull, IsClosedAndFacesAwayFromEveryPoint) {
    std::mt19937 random(1);
    const auto coordinate = [&] { return static_cast<double>(random() % 4); };
    for (std::size_t trial = 0; trial < 200; ++trial) {
        // A small grid gives many repeated, collinear and coplanar points.
        Points points{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        while (points.size() < trial / 8)
            points.push_back({coordinate(), coordinate(), coordinate()});
        std::shuffle(points.begin(), points.end(), random);

        const CConvexHull hull(points);
        ASSERT_TRUE(hull.IsValid());
        EXPECT_EQ(hull.Vertices(), points);
        std::set<std::pair<int, int>> edges;
        for (const auto& [a, b, c] : hull.Faces()) {
            edges.insert({{a, b}, {b, c}, {c, a}});
            const auto normal = Cross(points[b] - points[a], points[c] - points[a]);
            EXPECT_GT(Norm(normal), 0);
            for (const auto& point : points) {
                EXPECT_LE(Dot(normal, point - points[a]), 0);
            }
        }
        EXPECT_EQ(edges.size(), 3 * hull.Faces().size());
        for (const auto& [from, to] : edges) {
            EXPECT_TRUE(edges.contains({to, from}));
        }
    }
}

TEST(ConvexHull, PointsThatDoNotSpanSpaceGiveNone) {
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
        EXPECT_EQ(hull.Vertices().size(), points.size());
        EXPECT_TRUE(hull.IntersectionsWithLineSegment({0.1, 0.1, -1}, {0.1, 0.1, 1}).empty());
    }
}

TEST(ConvexHull, SegmentGivesOnePointForEachFaceThatItMeets) {
    CConvexHull hull(kCube);
    hull.Invalidate();
    EXPECT_FALSE(hull.IsValid());
    EXPECT_EQ(hull.Faces().size(), 12);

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
