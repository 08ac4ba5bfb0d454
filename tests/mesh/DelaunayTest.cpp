/*
 * Checks planar triangulations mainly through their total area and triangle count: gaps make the
 * area fall short of the hull's, and overlaps make it too large. The same objects are reused
 * between calls to show that nothing carries over. Further tests look at the empty-circle rule, at
 * heights carried through the variant with three coordinates, and at cutting a triangulation down
 * to a perimeter.
 */
#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "kvutil/mesh/Delaunay.h"
#include "tests/support/TestSupport.h"

namespace Korva::Mesh {
namespace {

using Points = std::vector<Vec2<double>>;

const Points kSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}};

double Area(const std::vector<CTriangle>& triangles) {
    double area = 0;
    for (const CTriangle& t : triangles) {
        // The absolute value makes the sum independent of the direction in which each triangle
        // runs.
        area += std::abs(Cross(t.p2 - t.p1, t.p3 - t.p1)) / 2;
    }
    return area;
}

TEST(Delaunay, PointOnACircleIsInsideSoTheLastCornerTakesTheDiagonal) {
    CDelaunay delaunay;
    const auto& triangles = delaunay.triangulate(kSquare);
    ASSERT_EQ(triangles.size(), 2);
    for (const CTriangle& triangle : triangles) {
        EXPECT_TRUE(triangle.containsVertex({0, 1}) && triangle.containsVertex({1, 0}));
    }
    // Edges are listed three to a triangle, so the shared diagonal appears twice. The last entry
    // is the second triangle's closing edge, from p3 to p1.
    ASSERT_EQ(delaunay.getEdges().size(), 6);
    EXPECT_EQ(delaunay.getEdges()[5].p1, triangles[1].p3);
    EXPECT_EQ(delaunay.getEdges()[5].p2, triangles[1].p1);
}

/// A finite super-triangle takes with it the triangles whose circles reach its corners; those
/// along a flat side of the hull must come back.
TEST(Delaunay, TheTrianglesFillTheHullOfThinAndScatteredPoints) {
    const Points thin{{0, 43}, {0, 68}, {1, 0}};  // area 12.5
    CDelaunay delaunay;
    EXPECT_DOUBLE_EQ(Area(delaunay.triangulate(thin)), 12.5);
    CDelaunayEx lifted;
    EXPECT_EQ(lifted.triangulate({{0, 43, 1}, {0, 68, 2}, {1, 0, 3}}).size(), 1);

    // A fan of points on a parabola, whose hull is the polygon through all of them.
    Points fan;
    double hull = 0;
    for (int i = 0; i <= 8; ++i) {
        fan.push_back({i / 8.0, 40.0 * (i / 8.0) * (i / 8.0)});
    }
    // The hull is convex, so triangles fanned out from its first point add up to its area.
    for (std::size_t k = 2; k < fan.size(); ++k) {
        hull += std::abs(Cross(fan[k - 1] - fan[0], fan[k] - fan[0])) / 2;
    }
    EXPECT_NEAR(Area(delaunay.triangulate(fan)), hull, 1e-9 * hull);
}

TEST(Delaunay, RoundingOnACircleDoesNotMakeTrianglesOverlap) {
    constexpr int kCorners = 24;
    constexpr double kStep = 2 * std::numbers::pi / kCorners;
    // Near 5e6 neighbouring doubles are about 1e-9 apart, so the corners leave the circle
    // slightly. However the ties fall, a convex polygon of 24 corners has 22 triangles.
    for (const double centre : {0.0, 5e6}) {
        Points circle;
        for (int k = 0; k < kCorners; ++k) {
            circle.push_back({centre + std::cos(k * kStep), centre + std::sin(k * kStep)});
        }
        CDelaunay delaunay;
        EXPECT_EQ(delaunay.triangulate(circle).size(), kCorners - 2);
        EXPECT_NEAR(Area(delaunay.getTriangles()), kCorners * std::sin(kStep) / 2, 1e-6);
    }
}

TEST(Delaunay, EachCallStartsAfresh) {
    CDelaunay delaunay;
    delaunay.triangulate(kSquare);
    // The input here is the object's own vertex list, which has to survive the clearing at the
    // start of the call.
    EXPECT_EQ(delaunay.triangulate(delaunay.getVertices()).size(), 2);
    EXPECT_EQ(delaunay.triangulate({{5, 5}, {7, 5}, {6, 8}}).size(), 1);
    EXPECT_EQ(delaunay.getEdges().size(), 3);
    EXPECT_TRUE(delaunay.triangulate({{5, 5}}).empty());
    EXPECT_TRUE(delaunay.triangulate({}).empty());
    EXPECT_TRUE(delaunay.getEdges().empty() && delaunay.getVertices().empty());
}

TEST(Delaunay, CirclesAreEmptyAndHeightsAreCarried) {
    std::mt19937 random(1);
    // Dividing by 2^32 gives a value in [0, 1), so points fall between 0.05 and 0.95. The hull
    // stays the unit square, with area 1.
    const auto coordinate = [&] { return 0.05 + 0.9 * static_cast<double>(random()) / 0x1p32; };
    Points points = kSquare;
    while (points.size() < 40)
        points.push_back({coordinate(), coordinate()});
    std::vector<Vec3<double>> raised;
    for (const auto& [x, y] : points) {
        // Heights follow the plane 3x + y, so each one can be worked out again from x and y after
        // triangulation.
        raised.push_back({x, y, 3 * x + y});
    }

    CDelaunay flat;
    CDelaunayEx sloped;
    const auto& triangles = flat.triangulate(points);
    const auto& wedges = sloped.triangulate(raised);
    EXPECT_NEAR(Area(triangles), 1, 1e-12);
    ASSERT_EQ(wedges.size(), triangles.size());
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        const auto [x, y] = triangles[i].p2;
        EXPECT_EQ(wedges[i].p2, (Vec3<double>{x, y, 3 * x + y}));
        // Heights here are never negative, so a match at -1 would mean that z was ignored.
        EXPECT_FALSE(wedges[i].containsVertex({x, y, -1}));
        for (const auto& point : points) {
            // A triangle's own corners lie on its circle, where rounding may decide either way, so
            // they are left out.
            EXPECT_TRUE(triangles[i].containsVertex(point) ||
                        !triangles[i].circumCircleContains(point));
        }
    }
}

TEST(Delaunay, PerimeterKeepsTheTrianglesInsideIt) {
    Points outline{{0, 0}, {2, 0}, {2, 3}, {1, 3}, {1, 1}, {0, 1}};
    CDelaunay delaunay;
    const auto& triangles = delaunay.triangulate(outline);
    // The hull adds the triangle (0, 1), (1, 1), (1, 3) of area 1 to the L shape's 4.
    EXPECT_EQ(Area(triangles), 5);
    EXPECT_EQ(Area(TriangleInPerim(triangles, outline)), 4);
    std::reverse(outline.begin(), outline.end());
    EXPECT_EQ(Area(TriangleInPerim(triangles, outline)), 4);
    // This perimeter encloses every triangle but shares no corner with them, and nothing is kept.
    EXPECT_TRUE(TriangleInPerim(triangles, {{-9, -9}, {9, -9}, {0, 20}}).empty());
    EXPECT_TRUE(Korva::Mesh::Test());  // the self-check finds the same
}

}  // namespace
}  // namespace Korva::Mesh
