/*
 * Judges Triangulator mostly by area: the triangles must be counter-clockwise and add up to a
 * known sum, so a hole or an extra triangle shows. Area adds in doubles and takes a lookup from
 * corner to point; ExactArea adds in fractions, for inputs where rounding could hide a sliver.
 * HasEdge looks for single edges. The tests go from whole outlines and failures to clipping,
 * crossing edges and slivers, with random sets drawn from engines with fixed seeds.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <random>

#include <boost/multiprecision/cpp_int.hpp>

#include "kvutil/mesh/Triangulator.h"
#include "tests/support/TestSupport.h"

namespace Korva::Util {
namespace {

using Points = Triangulator::Polygon;
using Polygons = std::vector<Points>;
using Edges = std::vector<std::array<int, 2>>;
using Triangles = std::vector<std::array<unsigned int, 3>>;
using Failure = Triangulator::triangulation_failure_runtime_exception;

const Points kL{{0, 0}, {2, 0}, {2, 3}, {1, 3}, {1, 1}, {0, 1}};
const Points kBowTie{{0, 0}, {2, 2}, {2, 0}, {0, 2}};

Points Square(double low, double high) {
    return {{low, low}, {high, low}, {high, high}, {low, high}};
}

/// Expects every triangle to be counter-clockwise.
template <class Corner, class Lookup>
double Area(const std::vector<std::array<Corner, 3>>& triangles, Lookup at) {
    double area = 0;
    for (const auto& [a, b, c] : triangles) {
        const double twice = Cross(at(b) - at(a), at(c) - at(a));
        // A triangle without area fails here as well, not only one that is turned round.
        EXPECT_GT(twice, 0);
        area += twice / 2;
    }
    return area;
}

double Area(const Triangles& triangles, const Points& points) {
    return Area(triangles, [&](unsigned int i) { return points.at(i); });
}

using Exact = boost::multiprecision::cpp_rational;

/// A double as the fraction that it is.
Exact ToExact(double x) {
    constexpr int kMantissaBits = std::numeric_limits<double>::digits;
    int exponent = 0;
    // frexp gives a fraction of at least a half and below 1, which 53 binary places turn into a
    // whole number that fits a long long; zero stays zero. For 10 that is 0.625 * 2^53 with a
    // shift of 4 - 53 = -49, and dividing by 2^49 gives 10 again.
    const double fraction = std::frexp(x, &exponent);
    Exact value = static_cast<long long>(std::ldexp(fraction, kMantissaBits));
    const int shift = exponent - kMantissaBits;
    const Exact power = Exact(boost::multiprecision::cpp_int(1) << std::abs(shift));
    // Products and quotients of cpp_rational are expression templates of different types, so both
    // branches need the conversion.
    return shift >= 0 ? Exact(value * power) : Exact(value / power);
}

/// The area of the triangles without rounding, each of them expected counter-clockwise.
Exact ExactArea(const Triangles& triangles, const Points& points) {
    Exact twice = 0;
    for (const auto& corners : triangles) {
        std::array<Exact, 6> xy;
        for (std::size_t k = 0; k < 3; ++k) {
            xy[2 * k] = ToExact(points.at(corners[k]).x);
            xy[2 * k + 1] = ToExact(points.at(corners[k]).y);
        }
        const Exact cross = (xy[2] - xy[0]) * (xy[5] - xy[1]) - (xy[3] - xy[1]) * (xy[4] - xy[0]);
        EXPECT_GT(cross, 0);
        twice += cross;
    }
    return twice / 2;
}

template <class Corner>
bool HasEdge(const std::vector<std::array<Corner, 3>>& triangles, Corner a, Corner b) {
    return std::any_of(triangles.begin(), triangles.end(), [&](const auto& t) {
        // A triangle has three different corners, so a count of 2 means that it has both. For this
        // a and b must differ.
        return std::count(t.begin(), t.end(), a) + std::count(t.begin(), t.end(), b) == 2;
    });
}

TEST(Triangulator, InnerOutlinesAreFilledAndTheHullIsListed) {
    // The empty outline in the middle keeps its number, so the inner one is polygon 2 in the
    // results.
    const Polygons polygons{Square(0, 10), {}, {{1, 4}, {9, 4.5}, {9, 5}, {1, 5}}};
    const auto [triangles, hull] = Triangulator::Triangulate(polygons);
    EXPECT_EQ(Area(triangles, [&](auto v) { return polygons[v[0]][v[1]]; }), 100);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(HasEdge<Triangulator::PolygonVertex>(triangles, {2, i}, {2, (i + 1) % 4}));
    }
    EXPECT_EQ(hull, (Edges{{0, 0}, {0, 1}, {0, 2}, {0, 3}}));
    EXPECT_EQ(Area(Triangulator::TriangulatedVertex(polygons), [](auto p) { return p; }), 100);
}

// The sums are exact in binary, so EXPECT_EQ holds. In the fourth case a path from (0, 0) to (1,
// 1) and back joins the outer square to an inner one that runs the other way: 16 - 4 = 12.
// Outlines whose points lie on one line give no triangles.
TEST(Triangulator, OneOutlineIsCoveredExactly) {
    const std::pair<Points, double> cases[] = {
        {kL, 4},
        {Points(kL.rbegin(), kL.rend()), 4},
        {{{0, 0}, {1, 0}, {2, 0}, {2, 0}, {2, 1}, {0, 0}}, 1},  // collinear and repeated points
        {{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}, {1, 1}, {1, 3}, {3, 3}, {3, 1}, {1, 1}}, 12},
        {Square(0, 0x1p-30), 0x1p-60},  // the sliver filter plays no part
        {{{0, 0}, {1, 1}, {2, 2}}, 0},
        {{{0, 0}, {1, 1}}, 0},
        {kBowTie, 4},  // the fallback covers the hull
    };
    for (const auto& [outline, area] : cases) {
        EXPECT_EQ(Area(Triangulator::Triangulate(outline), outline), area);
    }
}

TEST(Triangulator, FailuresThrowOnlyWhereThereIsNoFallback) {
    const Polygons crossing{Square(0, 2), Square(1, 3)};
    // Triangulate falls back to the hull of both squares: 3 by 3 less two corners of a half each,
    // or 8.
    EXPECT_EQ(Area(Triangulator::Triangulate(crossing).first,
                   [&](auto v) { return crossing[v[0]][v[1]]; }),
              8);
    for (const Polygons& bad : {crossing, Polygons{kBowTie}, Polygons{{}, kL}}) {
        EXPECT_THROW(Triangulator::TriangulatedVertex(bad), Failure);
    }
    EXPECT_THROW(Triangulator::Triangulate(Points{{0, 0}, {1, 0}, {0, std::nan("")}}), Failure);
    for (const bool clip : {false, true}) {
        // kL has points 0 to 5, so 6 and, below, -1 are just off either end.
        EXPECT_THROW(Triangulator::Triangulate(kL, {{0, 6}}, clip), Failure);
        EXPECT_THROW(Triangulator::Triangulate(kL, {{-1, 2}}, clip), Failure);
    }
    EXPECT_THROW(Triangulator::Triangulate({}, {}, false), Failure);
    EXPECT_TRUE(Triangulator::Triangulate({}, {}, true).empty());
    EXPECT_STREQ(Failure().what(), "Constrained delaunay triangulations failed to triangulate");

    const Polygons twoVertices{{{0, 0}}, {{1, 1}}};
    EXPECT_TRUE(Triangulator::Triangulate(twoVertices).second.empty());
    EXPECT_TRUE(Triangulator::TriangulatedVertex(twoVertices).empty());
}

TEST(Triangulator, ClippingKeepsWhatLiesInAnOddNumberOfOutlines) {
    Points points{{5, 0}, {20, 20}};  // on the first outline, and outside it
    Edges edges;
    EXPECT_TRUE(Triangulator::Triangulate(kL, edges, true).empty());
    // The later squares lie inside the first. The 8 by 8 one makes a second layer and leaves 100 -
    // 64 = 36; the 4 by 4 one makes a third, which counts again: 36 + 16 = 52.
    for (const auto& [inset, area] : {std::pair{0, 100}, {1, 36}, {3, 52}}) {
        const int first = static_cast<int>(points.size());
        for (int i = 0; i < 4; ++i) {
            points.push_back(Square(inset, 10 - inset)[i]);
            edges.push_back({first + i, first + (i + 1) % 4});
        }
        EXPECT_EQ(Area(Triangulator::Triangulate(points, edges, true), points), area);
    }
}

TEST(Triangulator, SkipsCrossingEdgesAndDropsSlivers) {
    const Points kite{{0, 0}, {5, -1}, {10, 0}, {5, 1}};
    EXPECT_TRUE(HasEdge(Triangulator::Triangulate(kite, {}, false), 1U, 3U));
    // The earlier edge {0, 2} is kept, {1, 3} crosses it and is skipped, and {1, 1} has no length.
    // Without edges the shorter diagonal is chosen, as above.
    const Triangles triangles = Triangulator::Triangulate(kite, {{0, 2}, {1, 3}, {1, 1}}, false);
    EXPECT_TRUE(HasEdge(triangles, 0U, 2U));
    EXPECT_EQ(Area(triangles, kite), 10);

    // The short sides exceed the long one by about the square of the height, and a triangle is
    // judged by its shape in any units.
    for (const double scale : {1.0, 1e-3, 1e3}) {
        const auto count = [&](double height) {
            const Points points{{0, 0}, {2 * scale, 0}, {scale, height * scale}};
            return Triangulator::Triangulate(points, {}, false).size();
        };
        // With a long side of 2 the excess is 0.0031^2 = 9.61e-6 here and 0.0032^2 = 1.024e-5
        // below, so the limit lies between the two.
        EXPECT_EQ(count(0.0031), 0) << "scaled by " << scale;
        EXPECT_EQ(count(0.0032), 1) << "scaled by " << scale;
    }
}

TEST(Triangulator, RandomStarsAreCoveredExactly) {
    std::mt19937 random(1);
    for (int count = 4; count < 80; ++count) {
        Points star;
        for (int i = 0; i < count; ++i) {
            const double angle = 2 * std::numbers::pi * i / count;
            star.push_back(Vec2<double>{std::cos(angle), std::sin(angle)} * (1.0 + random() % 50));
        }
        double area = 0;
        // The points go round the origin by angle, so the outline cannot cross itself, and the
        // crosses from the origin add up to its area.
        for (int i = 0; i < count; ++i) {
            area += Cross(star[i], star[(i + 1) % count]) / 2;
        }
        const Triangles triangles = Triangulator::Triangulate(star);
        // A simple outline of n points divides into n - 2 triangles.
        EXPECT_EQ(triangles.size(), star.size() - 2);
        EXPECT_NEAR(Area(triangles, star), area, 1e-9);
    }
}

/// A unit square cut along y = 1/2, with a point just above the cut: the triangle on the cut is a
/// sliver with neighbours on all sides. Dropping it would leave a hole.
TEST(Triangulator, TheTrianglesLeaveNoHoleAtAnyScale) {
    for (const double scale : {1e-3, 1e-2, 1.0, 1e3, 1e6}) {
        Points points;
        for (const auto& [x, y] : {std::pair{0.0, 0.0},
                                   {1.0, 0.0},
                                   {1.0, 1.0},
                                   {0.0, 1.0},
                                   {0.0, 0.5},
                                   {1.0, 0.5},
                                   {0.5, 0.5005}}) {
            points.push_back({x * scale, y * scale});
        }
        const Edges edges{{0, 1}, {1, 5}, {5, 2}, {2, 3}, {3, 4}, {4, 0}, {4, 5}};
        // Squared as a fraction, because scale * scale in doubles would be rounded for 1e-3.
        const Exact square = ToExact(scale) * ToExact(scale);
        for (const bool clip : {false, true}) {
            EXPECT_EQ(ExactArea(Triangulator::Triangulate(points, edges, clip), points), square)
                << "scaled by " << scale << (clip ? ", clipped" : "");
        }

        // A sliver on the edge of the hull may go: what is left is the square less that sliver.
        points.push_back({0.5 * scale, 0.0005 * scale});
        // The height is read back from the stored point, whose rounded product is what the
        // triangulator sees.
        const Exact notch = ToExact(scale) * ToExact(points.back().y) / 2;
        EXPECT_EQ(ExactArea(Triangulator::Triangulate(points, edges, false), points),
                  square - notch)
            << "scaled by " << scale;
    }
}

/// Random points and edges in a square whose corners are given, with runs of nearly collinear
/// points along some edges to make slivers inside; no point comes near a side of the square.
TEST(Triangulator, RandomConstrainedSetsCoverTheirHull) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> inside(0.05, 0.95);
    std::uniform_real_distribution<double> wobble(-1e-4, 1e-4);
    for (int trial = 0; trial < 60; ++trial) {
        const double scale = std::pow(10.0, trial % 10 - 3);
        Points points{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        Edges edges;
        const int scattered = 5 + trial % 20;
        for (int i = 0; i < scattered; ++i)
            points.push_back({inside(random), inside(random)});
        for (int run = 0; run < 3; ++run) {
            const Vec2<double> from{inside(random), inside(random)};
            const Vec2<double> to{inside(random), inside(random)};
            const int first = static_cast<int>(points.size());
            constexpr int kRunPoints = 6;
            for (int i = 0; i <= kRunPoints; ++i) {
                const Vec2<double> along = from + (to - from) * (double(i) / kRunPoints);
                // Even steps stay on the line, both ends included, and odd ones move off it by up
                // to 1e-4, so the edge from end to end passes close to the points between.
                points.push_back({along.x + (i % 2) * wobble(random), along.y});
            }
            edges.push_back({first, first + kRunPoints});
        }
        for (int i = 0; i < 4; ++i) {
            // These may cross, repeat or join a point to itself; the square must be covered all
            // the same.
            edges.push_back({static_cast<int>(random() % points.size()),
                             static_cast<int>(random() % points.size())});
        }
        // Scaled last, and 1 * scale is exact, so the corners still make a true square.
        for (Vec2<double>& point : points)
            point = point * scale;
        const Exact square = ToExact(scale) * ToExact(scale);
        EXPECT_EQ(ExactArea(Triangulator::Triangulate(points, edges, false), points), square)
            << "trial " << trial;
    }
}

}  // namespace
}  // namespace Korva::Util
