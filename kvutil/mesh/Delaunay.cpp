#include "kvutil/mesh/Delaunay.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>

#include "kvutil/algebra/Scalar.h"
#include "meshkit/ConvexHull.h"
#include "meshkit/Triangulation.h"

namespace Korva::Mesh {
namespace {

using Point = Vec2<double>;

/// Points closer than this are the same.
constexpr double kSameDistance = 1e-10;

/// How far the super-triangle reaches, in sizes of the points' bounding box.
constexpr double kSuperReach = 20;

/// The angle in radians that an outline must sweep round a point to hold it.
constexpr double kLeastWinding = 0.1;

constexpr std::size_t kLeastPerimeterPoints = 4;

template <class Vertex>
Point InPlan(const Vertex& v) {
    return {v.x, v.y};
}

bool CircleContains(const Point& a, const Point& b, const Point& c, const Point& v) {
    const double aa = Dot(a, a);
    const double bb = Dot(b, b);
    const double cc = Dot(c, c);
    const double x = (aa * (c.y - b.y) + bb * (a.y - c.y) + cc * (b.y - a.y)) /
                     (a.x * (c.y - b.y) + b.x * (a.y - c.y) + c.x * (b.y - a.y));
    const double y = (aa * (c.x - b.x) + bb * (a.x - c.x) + cc * (b.x - a.x)) /
                     (a.y * (c.x - b.x) + b.y * (a.x - c.x) + c.y * (b.x - a.x));
    const Point centre{x / 2, y / 2};
    return Norm(a - centre) >= Norm(v - centre);
}

template <class Vertex>
bool IsNear(const Vertex& a, const Vertex& b) {
    return Norm(a - b) < kSameDistance;
}

template <class Edge>
bool almostEqual(const Edge& a, const Edge& b) {
    return (IsNear(a.p1, b.p1) && IsNear(a.p2, b.p2)) || (IsNear(a.p1, b.p2) && IsNear(a.p2, b.p1));
}

template <class Triangle>
requires requires(Triangle triangle) {
    triangle.p3;
}
bool almostEqual(const Triangle& a, const Triangle& b) {
    const auto isInB = [&](const auto& v) {
        return IsNear(v, b.p1) || IsNear(v, b.p2) || IsNear(v, b.p3);
    };
    return isInB(a.p1) && isInB(a.p2) && isInB(a.p3);
}

template <class Triangle>
auto EdgesOf(const std::vector<Triangle>& triangles) {
    std::vector<decltype(Triangle::e1)> edges;
    for (const Triangle& triangle : triangles) {
        edges.insert(edges.end(), {triangle.e1, triangle.e2, triangle.e3});
    }
    return edges;
}

template <class Triangle, class Vertex>
Triangle SuperTriangle(const std::vector<Vertex>& points) {
    Point low{points.front().x, points.front().y};
    Point high = low;
    for (const Vertex& point : points) {
        low = {std::min(low.x, point.x), std::min(low.y, point.y)};
        high = {std::max(high.x, point.x), std::max(high.y, point.y)};
    }
    const double size = std::max(high.x - low.x, high.y - low.y);
    const Point middle = (low + high) / 2;
    return {{middle.x - kSuperReach * size, middle.y - size},
            {middle.x, middle.y + kSuperReach * size},
            {middle.x + kSuperReach * size, middle.y - size}};
}

/// As the super-triangle is, and so every triangle that does not overlap another.
template <class Triangle>
bool IsClockwise(const Triangle& t) {
    return Cross(InPlan(t.p2 - t.p1), InPlan(t.p3 - t.p1)) < 0;
}

/// Replaces the triangles whose circles hold `point` by a fan round it. False when rounding has
/// picked the wrong ones, so that the fan folds over or a point is lost.
template <class Triangle, class Vertex>
bool Insert(std::vector<Triangle>& triangles, const Vertex& point) {
    const std::size_t countBefore = triangles.size();
    std::vector<Triangle> bad;
    std::copy_if(triangles.begin(), triangles.end(), std::back_inserter(bad),
                 [&](const Triangle& triangle) { return triangle.circumCircleContains(point); });
    std::erase_if(triangles, [&](const Triangle& triangle) {
        return std::any_of(bad.begin(), bad.end(),
                           [&](const Triangle& other) { return almostEqual(other, triangle); });
    });

    const auto edges = EdgesOf(bad);
    for (const auto& edge : edges) {
        const bool isShared = std::any_of(edges.begin(), edges.end(), [&](const auto& other) {
            return &other != &edge && almostEqual(edge, other);
        });
        if (!isShared && !IsClockwise(triangles.emplace_back(edge.p1, edge.p2, point)))
            return false;
    }
    const bool isRepeat = std::any_of(edges.begin(), edges.end(), [&](const auto& edge) {
        return IsNear(InPlan(edge.p1), InPlan(point));
    });
    return triangles.size() == countBefore + (isRepeat ? 0 : 2);
}

/// None when a point is not finite.
template <class Triangle, class Vertex>
std::vector<Triangle> ExactTriangles(const std::vector<Vertex>& points) {
    std::vector<MeshKit::Point2> plan;
    for (const Vertex& point : points) {
        if (!std::isfinite(point.x) || !std::isfinite(point.y)) return {};
        plan.push_back({point.x, point.y});
    }
    std::vector<Triangle> triangles;
    for (const auto& [a, b, c] : MeshKit::Triangulate(plan, {}, {}).triangles) {
        triangles.emplace_back(points[a], points[c], points[b]);
    }
    return triangles;
}

/// Whether the triangles fill the convex hull of the points. A super-triangle of any finite size
/// can leave a gap along the hull: a point there lies in the circle of a triangle with a corner of
/// the super-triangle, and the triangles that would close the gap go with that corner.
template <class Triangle, class Vertex>
bool CoversHull(const std::vector<Triangle>& triangles, const std::vector<Vertex>& points) {
    constexpr double kAreaRounding = 1e-9;  // of the hull's area, far below any gap

    std::vector<MeshKit::Point2> plan;
    for (const Vertex& point : points) {
        plan.push_back({point.x, point.y});
    }
    const std::vector<MeshKit::NodeIndex> hull = MeshKit::ConvexHull(plan);
    double hullArea = 0;  // as a fan from its first corner, which keeps far points exact enough
    for (std::size_t k = 2; k < hull.size(); ++k) {
        const Point first = InPlan(points[hull[0]]);
        hullArea += Cross(InPlan(points[hull[k - 1]]) - first, InPlan(points[hull[k]]) - first) / 2;
    }
    double area = 0;
    for (const Triangle& t : triangles) {
        area += std::abs(Cross(InPlan(t.p2 - t.p1), InPlan(t.p3 - t.p1))) / 2;
    }
    return area >= hullArea * (1 - kAreaRounding);
}

template <class Triangle, class Vertex>
std::vector<Triangle> BowyerWatson(const std::vector<Vertex>& points) {
    if (points.empty()) return {};
    const auto super = SuperTriangle<Triangle>(points);
    std::vector<Triangle> triangles{super};
    for (const Vertex& point : points) {
        if (!Insert(triangles, point)) return ExactTriangles<Triangle>(points);
    }
    const auto isSuperVertex = [&](const Vertex& v) { return super.containsVertex(v); };
    std::erase_if(triangles, [&](const Triangle& t) {
        return isSuperVertex(t.p1) || isSuperVertex(t.p2) || isSuperVertex(t.p3);
    });
    if (!CoversHull(triangles, points)) return ExactTriangles<Triangle>(points);
    return triangles;
}

Point UnitOrZero(const Point& v) {
    const double length = Norm(v);
    return length < std::numeric_limits<double>::epsilon() ? Point() : v / length;
}

double WindingAngle(const std::vector<Point>& outline, const Point& centre) {
    double sum = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Point a = UnitOrZero(outline[i] - centre);
        const Point b = UnitOrZero(outline[(i + 1) % outline.size()] - centre);
        const double angle = ArcCos(Dot(a, b));
        sum += Cross(a, b) >= 0 ? angle : -angle;
    }
    return sum;
}

}  // namespace

bool CTriangle::circumCircleContains(const Vec2<double>& v) const {
    return CircleContains(p1, p2, p3, v);
}

bool CWedge::circumCircleContains(const Vec3<double>& v) const {
    return CircleContains(InPlan(p1), InPlan(p2), InPlan(p3), InPlan(v));
}

const std::vector<CTriangle>& CDelaunay::triangulate(const std::vector<Vec2<double>>& points) {
    m_vertices = points;
    m_triangles = BowyerWatson<CTriangle>(m_vertices);
    m_edges = EdgesOf(m_triangles);
    return m_triangles;
}

const std::vector<CWedge>& CDelaunayEx::triangulate(const std::vector<Vec3<double>>& points) {
    m_vertices = points;
    m_wedges = BowyerWatson<CWedge>(m_vertices);
    m_edges = EdgesOf(m_wedges);
    return m_wedges;
}

std::vector<CTriangle> TriangleInPerim(const std::vector<CTriangle>& triangles,
                                       const std::vector<Vec2<double>>& perimeter) {
    std::vector<CTriangle> inside;
    if (perimeter.size() < kLeastPerimeterPoints) return inside;
    for (const CTriangle& triangle : triangles) {
        const Point centroid = (triangle.p1 + triangle.p2 + triangle.p3) / 3;
        if (std::abs(WindingAngle(perimeter, centroid)) > kLeastWinding) inside.push_back(triangle);
    }
    return inside;
}

bool Test() {
    constexpr double kArea = 4;
    constexpr double kAreaNoise = 1e-12;
    const std::vector<Point> outline{{0, 0}, {2, 0}, {2, 3}, {1, 3}, {1, 1}, {0, 1}};
    CDelaunay delaunay;
    const std::vector<CTriangle> inside = TriangleInPerim(delaunay.triangulate(outline), outline);
    double area = 0;
    for (const CTriangle& triangle : inside) {
        const double twice = Cross(triangle.p2 - triangle.p1, triangle.p3 - triangle.p1);
        area += std::abs(twice) / 2;
    }
    return inside.size() == outline.size() - 2 && std::abs(area - kArea) < kAreaNoise;
}

}  // namespace Korva::Mesh
