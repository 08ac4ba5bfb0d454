#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include <boost/multiprecision/cpp_int.hpp>

#include "kvutil/mesh/ConvexHull.h"
#include "tests/support/TestSupport.h"

namespace Korva::Util::Mesh {
namespace {

using Points = std::vector<Vec3<double>>;
using testing::IsEmpty;

const Points kCube{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                   {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};

/// Coordinates times one power of two, as integers, so that differences, products and sums of them
/// are exact.
using Exact = boost::multiprecision::cpp_int;
using ExactPoint = Vec3<Exact>;

std::vector<ExactPoint> ToExact(const Points& points) {
    constexpr int kMantissaBits = std::numeric_limits<double>::digits;
    int lowestBit = 0;
    for (const auto& point : points) {
        for (const double x : {point.x, point.y, point.z}) {
            int exponent = 0;
            std::frexp(x, &exponent);
            if (x != 0) lowestBit = std::min(lowestBit, exponent - kMantissaBits);
        }
    }
    const auto toExact = [&](double x) {
        if (x == 0) return Exact(0);
        int exponent = 0;
        const double fraction = std::frexp(x, &exponent);
        const auto mantissa = static_cast<long long>(std::ldexp(fraction, kMantissaBits));
        return Exact(mantissa) << (exponent - kMantissaBits - lowestBit);
    };
    std::vector<ExactPoint> exact;
    for (const auto& point : points) {
        exact.push_back({toExact(point.x), toExact(point.y), toExact(point.z)});
    }
    return exact;
}

bool SpanSpace(const std::vector<ExactPoint>& points) {
    for (std::size_t a = 0; a < points.size(); ++a) {
        for (std::size_t b = a + 1; b < points.size(); ++b) {
            for (std::size_t c = b + 1; c < points.size(); ++c) {
                const ExactPoint normal = Cross(points[b] - points[a], points[c] - points[a]);
                for (const ExactPoint& d : points) {
                    if (Dot(normal, d - points[a]) != 0) return true;
                }
            }
        }
    }
    return false;
}

/// What keeps `faces` from being the convex hull of `points`, judged exactly: every face is a
/// triangle of three distinct points, named by their first index, that has every point on or
/// behind it; the faces close one surface of genus 0, each edge met once in either direction.
std::vector<std::string> HullFaults(const Points& points,
                                    const std::vector<std::array<int, 3>>& faces) {
    std::vector<std::string> faults;
    const auto fault = [&](std::string what, std::size_t face) {
        faults.push_back(what + " at face " + std::to_string(face));
    };
    const std::vector<ExactPoint> exact = ToExact(points);
    std::map<std::pair<int, int>, int> edgeUses;
    std::set<int> corners;
    for (std::size_t f = 0; f < faces.size(); ++f) {
        const auto& [a, b, c] = faces[f];
        if (std::any_of(faces[f].begin(), faces[f].end(),
                        [&](int i) { return i < 0 || i >= static_cast<int>(points.size()); })) {
            fault("an index out of range", f);
            continue;
        }
        for (std::size_t k = 0; k < 3; ++k) {
            const int i = faces[f][k];
            corners.insert(i);
            if (std::find(points.begin(), points.begin() + i, points[i]) != points.begin() + i)
                fault("a later copy of a point", f);
            ++edgeUses[{i, faces[f][(k + 1) % 3]}];
        }
        const ExactPoint normal = Cross(exact[b] - exact[a], exact[c] - exact[a]);
        if (normal == ExactPoint{}) fault("no area", f);
        for (std::size_t p = 0; p < points.size(); ++p) {
            if (Dot(normal, exact[p] - exact[a]) > 0) {
                fault("point " + std::to_string(p) + " in front", f);
                break;
            }
        }
    }
    for (const auto& [edge, uses] : edgeUses) {
        const auto back = edgeUses.find({edge.second, edge.first});
        if (uses != 1 || back == edgeUses.end() || back->second != 1)
            faults.push_back("edge " + std::to_string(edge.first) + "-" +
                             std::to_string(edge.second) + " is not met once either way");
    }
    const auto eulerCharacteristic = static_cast<long>(corners.size()) -
                                     static_cast<long>(edgeUses.size() / 2) +
                                     static_cast<long>(faces.size());
    if (eulerCharacteristic != 2) faults.push_back("not one sphere");
    return faults;
}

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
    EXPECT_EQ(hull.Vertices(), points);
    if (SpanSpace(ToExact(points))) {
        EXPECT_TRUE(hull.IsValid());
        EXPECT_THAT(HullFaults(points, hull.Faces()), IsEmpty()) << Listed(points);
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
    const double steps[] = {1, 0.1, 0.001, 1e3};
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
                    points.push_back(origin + Vec3<double>{at(), at(), at()});
                }
                ExpectHullOrNone(points);
            }
        }
    }
}

TEST(ConvexHull, APointGivenTwiceIsOnePoint) {
    const Points pyramid{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5, 0.5, 1}, {1, 0, 0}};
    const CConvexHull hull(pyramid);
    EXPECT_THAT(HullFaults(pyramid, hull.Faces()), IsEmpty());
    EXPECT_EQ(hull.Faces().size(), 6);

    Points tetrahedron{{0, 0, 0}, {0, 0, 0}, {0.1, 0, 0}, {0, 0.1, 0}, {0, 0, 0.1}};
    EXPECT_THAT(HullFaults(tetrahedron, CConvexHull(tetrahedron).Faces()), IsEmpty());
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
