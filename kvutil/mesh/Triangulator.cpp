#include "kvutil/mesh/Triangulator.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <map>
#include <optional>

#include "meshkit/ConvexHull.h"
#include "meshkit/Triangulation.h"

namespace Korva::Util {
namespace {

using MeshKit::Edge;
using MeshKit::NodeIndex;
using MeshKit::Point2;
using Failure = Triangulator::triangulation_failure_runtime_exception;
using Triangle = std::array<unsigned int, 3>;

/// The least by which the two short sides of a triangle must exceed the long one, as a share of it,
/// so that a triangle is judged by its shape in any units: a long side of 2 must be exceeded by
/// 1e-5.
constexpr double kSliverExcess = 5e-6;

/// A set of polygons with its vertices in one running sequence.
struct FlatPolygons {
    std::vector<Point2> points;
    std::vector<Triangulator::PolygonVertex> sources;
    std::vector<Edge> outerEdges;
    std::vector<Edge> innerEdges;
};

FlatPolygons Flatten(const std::vector<Triangulator::Polygon>& polygons) {
    FlatPolygons flat;
    for (std::size_t p = 0; p < polygons.size(); ++p) {
        const auto first = static_cast<NodeIndex>(flat.points.size());
        const auto count = static_cast<NodeIndex>(polygons[p].size());
        std::vector<Edge>& edges = p == 0 ? flat.outerEdges : flat.innerEdges;
        for (NodeIndex v = 0; v < count; ++v) {
            flat.points.push_back({polygons[p][v].x, polygons[p][v].y});
            flat.sources.push_back({static_cast<int>(p), static_cast<int>(v)});
            edges.push_back({first + v, first + (v + 1) % count});
        }
    }
    return flat;
}

MeshKit::Triangulation RunEngine(const std::vector<Point2>& points,
                                 const std::vector<Edge>& outlineEdges,
                                 const std::vector<Edge>& otherEdges) {
    try {
        return MeshKit::Triangulate(points, outlineEdges, otherEdges);
    } catch (const std::exception&) {
        throw Failure();
    }
}

std::vector<Triangle> RemoveOutsideTriangles(const MeshKit::Triangulation& triangulation) {
    std::vector<Triangle> inside;
    for (std::size_t i = 0; i < triangulation.triangles.size(); ++i) {
        if (triangulation.depths[i] % 2 == 1) inside.push_back(triangulation.triangles[i]);
    }
    return inside;
}

/// The side of `triangle` that starts at its corner `k`, with its ends in ascending order.
Edge SideOf(const Triangle& triangle, std::size_t k) {
    const NodeIndex from = triangle[k];
    const NodeIndex to = triangle[(k + 1) % 3];
    return {std::min(from, to), std::max(from, to)};
}

/// The corner at which the longest side of `triangle` starts, when the two shorter sides exceed
/// that one by less than `kSliverExcess` of its length; none otherwise.
std::optional<std::size_t> SliverLongSide(const Triangle& triangle,
                                          const std::vector<Point2>& points) {
    std::array<double, 3> sides{};
    for (std::size_t k = 0; k < 3; ++k) {
        const Point2& from = points[triangle[k]];
        const Point2& to = points[triangle[(k + 1) % 3]];
        sides[k] = Norm(Vec2<double>{to[0] - from[0], to[1] - from[1]});
    }
    const auto longest = static_cast<std::size_t>(
        std::distance(sides.begin(), std::max_element(sides.begin(), sides.end())));
    const double excess = sides[(longest + 1) % 3] + sides[(longest + 2) % 3] - sides[longest];
    if (std::abs(excess) < kSliverExcess * sides[longest]) return longest;
    return std::nullopt;
}

/// Drops the slivers whose long side lies on the edge of the triangulated hull, where nothing
/// lies beyond it. A sliver inside has neighbours on all three sides: dropping it would leave a
/// hole, so it stays.
void DropHullSlivers(std::vector<Triangle>& triangles, const std::vector<Point2>& points) {
    std::map<Edge, int> uses;
    for (const Triangle& triangle : triangles) {
        for (std::size_t k = 0; k < 3; ++k)
            ++uses[SideOf(triangle, k)];
    }
    std::erase_if(triangles, [&](const Triangle& triangle) {
        const std::optional<std::size_t> longSide = SliverLongSide(triangle, points);
        return longSide && uses.at(SideOf(triangle, *longSide)) == 1;
    });
}

std::vector<Triangle> TriangulateWithConstraints(const std::vector<Point2>& points,
                                                 const std::vector<Edge>& edges, bool clip) {
    if (clip) return RemoveOutsideTriangles(RunEngine(points, edges, {}));
    if (points.empty()) throw Failure();

    std::vector<Triangle> triangles = RunEngine(points, {}, edges).triangles;
    DropHullSlivers(triangles, points);
    return triangles;
}

/// The triangles inside the outer polygon; none when sides cross.
std::vector<Triangle> TriangulatePolygonTree(const FlatPolygons& flat) {
    const auto triangulation = RunEngine(flat.points, flat.outerEdges, flat.innerEdges);
    if (!triangulation.hasEveryEdge) return {};
    return RemoveOutsideTriangles(triangulation);
}

std::vector<Triangle> TriangulatePolygonEdges(const FlatPolygons& flat) {
    std::vector<Edge> edges = flat.outerEdges;
    edges.insert(edges.end(), flat.innerEdges.begin(), flat.innerEdges.end());
    return TriangulateWithConstraints(flat.points, edges, false);
}

std::vector<Triangle> TriangulatePolygonSet(const FlatPolygons& flat) {
    if (flat.points.size() < 3) return {};
    std::vector<Triangle> triangles = TriangulatePolygonTree(flat);
    if (triangles.empty()) triangles = TriangulatePolygonEdges(flat);
    return triangles;
}

}  // namespace

Triangulator::triangulation_failure_runtime_exception::triangulation_failure_runtime_exception()
    : std::runtime_error("Constrained delaunay triangulations failed to triangulate") {}

std::pair<std::vector<std::array<Triangulator::PolygonVertex, 3>>,
          std::vector<Triangulator::PolygonVertex>>
Triangulator::Triangulate(const std::vector<Polygon>& polygons) {
    const FlatPolygons flat = Flatten(polygons);
    if (flat.points.size() < 3) return {};

    std::vector<std::array<PolygonVertex, 3>> triangles;
    for (const auto& [a, b, c] : TriangulatePolygonSet(flat)) {
        triangles.push_back({flat.sources[a], flat.sources[b], flat.sources[c]});
    }
    std::vector<PolygonVertex> hull;
    for (const NodeIndex corner : MeshKit::ConvexHull(flat.points)) {
        hull.push_back(flat.sources[corner]);
    }
    return {std::move(triangles), std::move(hull)};
}

std::vector<Triangle> Triangulator::Triangulate(const Polygon& outline) {
    return TriangulatePolygonSet(Flatten({outline}));
}

std::vector<Triangle> Triangulator::Triangulate(const std::vector<Vec2<double>>& points,
                                                const std::vector<std::array<int, 2>>& edges,
                                                bool clip) {
    std::vector<Point2> kitPoints;
    kitPoints.reserve(points.size());
    for (const Vec2<double>& point : points) {
        kitPoints.push_back({point.x, point.y});
    }
    std::vector<Edge> kitEdges;
    for (const auto& [from, to] : edges) {
        // A negative index becomes one that names no point.
        kitEdges.push_back({static_cast<NodeIndex>(from), static_cast<NodeIndex>(to)});
    }
    return TriangulateWithConstraints(kitPoints, kitEdges, clip);
}

std::vector<std::array<Vec2<double>, 3>> Triangulator::TriangulatedVertex(
    const std::vector<Polygon>& polygons) {
    const FlatPolygons flat = Flatten(polygons);
    if (flat.points.size() < 3) return {};

    const auto position = [&](NodeIndex i) {
        return Vec2<double>{flat.points[i][0], flat.points[i][1]};
    };
    std::vector<std::array<Vec2<double>, 3>> triangles;
    for (const auto& [a, b, c] : TriangulatePolygonTree(flat)) {
        triangles.push_back({position(a), position(b), position(c)});
    }
    if (triangles.empty()) throw Failure();
    return triangles;
}

}  // namespace Korva::Util
