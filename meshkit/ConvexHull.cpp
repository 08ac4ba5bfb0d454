#include "meshkit/ConvexHull.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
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

bool SpanSpace(const std::vector<Kernel::Point_3>& sites) {
    const auto a = sites.begin();
    const auto end = sites.end();
    const auto b = std::find_if(a, end, [&](const auto& p) { return p != *a; });
    const auto c = std::find_if(b, end, [&](const auto& p) { return !CGAL::collinear(*a, *b, p); });
    return std::any_of(c, end, [&](const auto& p) { return !CGAL::coplanar(*a, *b, *c, p); });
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
    const auto sites = ToSites(points);
    if (!AreFinite(points) || !SpanSpace(sites)) return {};

    std::vector<Kernel::Point_3> corners;
    std::vector<std::array<NodeIndex, 3>> triangles;
    CGAL::convex_hull_3(sites.begin(), sites.end(), corners, triangles);

    // CGAL winds a hull of only four points either way.
    const bool isInsideOut = std::any_of(corners.begin(), corners.end(), [&](const auto& corner) {
        const auto& [a, b, c] = triangles.front();
        return CGAL::orientation(corners[a], corners[b], corners[c], corner) == CGAL::POSITIVE;
    });
    const std::vector<NodeIndex> indices = FirstIndices(corners, sites);
    for (auto& triangle : triangles) {
        if (isInsideOut) std::swap(triangle[1], triangle[2]);
        triangle = {indices[triangle[0]], indices[triangle[1]], indices[triangle[2]]};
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
