#include "meshkit/ConvexHull.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <numeric>
#include <utility>

#include <CGAL/Convex_hull_traits_3.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/convex_hull_2.h>
#include <CGAL/convex_hull_3.h>

namespace Korva::MeshKit {
namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;

Kernel::Point_2 ToSite(const Point2& p) {
    return {p[0], p[1]};
}

Kernel::Point_3 ToSite(const Point3& p) {
    return {p[0], p[1], p[2]};
}

template <class Points>
bool AreFinite(const Points& points) {
    return std::all_of(points.begin(), points.end(), [](const auto& point) {
        return std::all_of(point.begin(), point.end(), [](double x) { return std::isfinite(x); });
    });
}

template <class Point>
auto ToSites(const std::vector<Point>& points) {
    std::vector<decltype(ToSite(Point()))> sites;
    sites.reserve(points.size());
    for (const Point& point : points) {
        sites.push_back(ToSite(point));
    }
    return sites;
}

/// Where each of `corners` first occurs in `sites`.
template <class Site>
std::vector<NodeIndex> FirstIndices(const std::vector<Site>& corners,
                                    const std::vector<Site>& sites) {
    std::map<Site, NodeIndex> first;
    for (const Site& corner : corners) {
        first.emplace(corner, kNoNode);
    }
    for (NodeIndex i = 0; i < sites.size(); ++i) {
        const auto found = first.find(sites[i]);
        if (found != first.end()) found->second = std::min(found->second, i);
    }
    std::vector<NodeIndex> indices;
    for (const Site& corner : corners) {
        indices.push_back(first.at(corner));
    }
    return indices;
}

/// Each point once, with the index where it first occurs.
struct DistinctSites {
    std::vector<Kernel::Point_3> sites;
    std::vector<NodeIndex> firstIndices;
};

DistinctSites Distinct(const std::vector<Kernel::Point_3>& sites) {
    std::vector<NodeIndex> order(sites.size());
    std::iota(order.begin(), order.end(), NodeIndex{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](NodeIndex a, NodeIndex b) { return sites[a] < sites[b]; });
    DistinctSites distinct;
    for (const NodeIndex i : order) {
        if (distinct.sites.empty() || distinct.sites.back() != sites[i]) {
            distinct.sites.push_back(sites[i]);
            distinct.firstIndices.push_back(i);
        }
    }
    return distinct;
}

bool SpanSpace(const std::vector<Kernel::Point_3>& sites) {
    const auto a = sites.begin();
    const auto end = sites.end();
    const auto b = std::find_if(a, end, [&](const auto& p) { return p != *a; });
    const auto c = std::find_if(b, end, [&](const auto& p) { return !CGAL::collinear(*a, *b, p); });
    return std::any_of(c, end, [&](const auto& p) { return !CGAL::coplanar(*a, *b, *c, p); });
}

using Triangle = std::array<NodeIndex, 3>;

/// The faces of the hull of sorted, distinct points that span space, as indices into `sites`, in
/// no particular winding. None when the engine gives a face that is not a triangle of the sites.
std::vector<Triangle> HullFaces(const std::vector<Kernel::Point_3>& sites) {
    // The traits decide every side of a plane exactly, from the three points that span it; the
    // kernel's own planes have rounded coefficients, with which points on a face or repeated
    // corners can fall on either side.
    using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;
    using Traits = CGAL::Convex_hull_traits_3<Kernel, Mesh, CGAL::Tag_true>;
    Mesh mesh;
    CGAL::convex_hull_3(sites.begin(), sites.end(), mesh, Traits());

    // The sites are sorted, so that a corner's index is found by halving.
    const auto indexOf = [&](const Kernel::Point_3& corner) {
        const auto found = std::lower_bound(sites.begin(), sites.end(), corner);
        return found == sites.end() || *found != corner
                   ? kNoNode
                   : static_cast<NodeIndex>(found - sites.begin());
    };
    std::vector<Triangle> faces;
    faces.reserve(mesh.number_of_faces());
    for (const auto face : mesh.faces()) {
        Triangle triangle{};
        std::size_t corners = 0;
        for (const auto vertex : CGAL::vertices_around_face(mesh.halfedge(face), mesh)) {
            if (corners == triangle.size()) return {};
            triangle[corners] = indexOf(mesh.point(vertex));
            if (triangle[corners++] == kNoNode) return {};
        }
        if (corners != triangle.size()) return {};
        faces.push_back(triangle);
    }
    return faces;
}

/// Whether the faces, wound counter-clockwise from outside, close one convex surface: each edge
/// is met once in either direction, no face has its corners on one line, and across every edge
/// the neighbouring face turns inward or lies in the same plane. Decided exactly.
bool IsConvexSurface(const std::vector<Triangle>& faces,
                     const std::vector<Kernel::Point_3>& sites) {
    struct HalfEdge {
        NodeIndex from, to, opposite;
        bool operator<(const HalfEdge& other) const {
            return std::pair(from, to) < std::pair(other.from, other.to);
        }
    };
    std::vector<HalfEdge> halfEdges;
    halfEdges.reserve(3 * faces.size());
    std::vector<bool> isCorner(sites.size());
    for (const auto& [a, b, c] : faces) {
        if (CGAL::collinear(sites[a], sites[b], sites[c])) return false;
        halfEdges.insert(halfEdges.end(), {{a, b, c}, {b, c, a}, {c, a, b}});
        isCorner[a] = isCorner[b] = isCorner[c] = true;
    }
    std::sort(halfEdges.begin(), halfEdges.end());
    const auto isSame = [](const HalfEdge& x, const HalfEdge& y) { return !(x < y || y < x); };
    if (std::adjacent_find(halfEdges.begin(), halfEdges.end(), isSame) != halfEdges.end()) {
        return false;
    }

    for (const auto& [from, to, opposite] : halfEdges) {
        const auto across =
            std::lower_bound(halfEdges.begin(), halfEdges.end(), HalfEdge{to, from, kNoNode});
        if (across == halfEdges.end() || across->from != to || across->to != from) return false;
        const auto turn =
            CGAL::orientation(sites[from], sites[to], sites[opposite], sites[across->opposite]);
        if (turn == CGAL::POSITIVE) return false;
    }
    // A sphere: corners - edges + faces = 2.
    const auto cornerCount =
        static_cast<std::size_t>(std::count(isCorner.begin(), isCorner.end(), true));
    return cornerCount + faces.size() == halfEdges.size() / 2 + 2;
}

}  // namespace

std::vector<NodeIndex> ConvexHull(const std::vector<Point2>& points) {
    if (!AreFinite(points)) return {};
    const auto sites = ToSites(points);
    std::vector<Kernel::Point_2> corners;
    CGAL::convex_hull_2(sites.begin(), sites.end(), std::back_inserter(corners));
    return FirstIndices(corners, sites);
}

std::vector<std::array<NodeIndex, 3>> ConvexHull(const std::vector<Point3>& points) {
    if (!AreFinite(points)) return {};
    const DistinctSites distinct = Distinct(ToSites(points));
    const auto& sites = distinct.sites;
    if (!SpanSpace(sites)) return {};

    std::vector<Triangle> triangles = HullFaces(sites);
    if (triangles.empty()) return {};
    // The engine winds all faces alike: inward if a point lies in front of the first one.
    const Triangle& first = triangles.front();
    const bool isInsideOut = std::any_of(sites.begin(), sites.end(), [&](const auto& site) {
        return CGAL::orientation(sites[first[0]], sites[first[1]], sites[first[2]], site) ==
               CGAL::POSITIVE;
    });
    if (isInsideOut) {
        for (auto& triangle : triangles) {
            std::swap(triangle[1], triangle[2]);
        }
    }
    if (!IsConvexSurface(triangles, sites)) return {};

    for (auto& triangle : triangles) {
        for (NodeIndex& corner : triangle) {
            corner = distinct.firstIndices[corner];
        }
        std::rotate(triangle.begin(), std::min_element(triangle.begin(), triangle.end()),
                    triangle.end());
    }
    std::sort(triangles.begin(), triangles.end());
    return triangles;
}

std::optional<Point3> SegmentCrossing(const Point3& from, const Point3& to,
                                      const std::array<Point3, 3>& triangle) {
    if (!AreFinite(std::array{from, to}) || !AreFinite(triangle)) return std::nullopt;
    const Kernel::Point_3 p = ToSite(from), q = ToSite(to);
    const Kernel::Point_3 a = ToSite(triangle[0]), b = ToSite(triangle[1]), c = ToSite(triangle[2]);

    const CGAL::Orientation fromSide = CGAL::orientation(a, b, c, p);
    const CGAL::Orientation toSide = CGAL::orientation(a, b, c, q);
    if (fromSide == toSide) return std::nullopt;
    const auto [least, most] =
        std::minmax({CGAL::orientation(p, q, a, b), CGAL::orientation(p, q, b, c),
                     CGAL::orientation(p, q, c, a)});
    if (least == CGAL::NEGATIVE && most == CGAL::POSITIVE) return std::nullopt;
    if (toSide == CGAL::COPLANAR) return to;

    const double before = std::abs(CGAL::volume(a, b, c, p));
    const double after = std::abs(CGAL::volume(a, b, c, q));
    if (fromSide == CGAL::COPLANAR || before == 0) return from;
    const Kernel::Point_3 crossing = p + (q - p) * (before / (before + after));
    return Point3{crossing.x(), crossing.y(), crossing.z()};
}

}  // namespace Korva::MeshKit
