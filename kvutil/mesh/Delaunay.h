#pragma once

#include <vector>

#include "kvutil/Export.h"
#include "kvutil/algebra/Vector.h"

/// A small Delaunay triangulator in plain floating point. Its time grows with the square of the
/// number of points, and it may leave out very flat triangles along the convex hull; for many
/// points, constraints or exact predicates see `Korva::Util::Triangulator`.
///
/// Triangles are clockwise and do not overlap: where rounding would make them, as it does for
/// points on one circle, they are found with exact predicates instead.
namespace Korva::Mesh {

class KVUTIL_API CEdge {
public:
    CEdge(const Vec2<double>& first, const Vec2<double>& second) : p1(first), p2(second) {}

    Vec2<double> p1, p2;
};

class KVUTIL_API CEdgeEx {
public:
    CEdgeEx(const Vec3<double>& first, const Vec3<double>& second) : p1(first), p2(second) {}

    Vec3<double> p1, p2;
};

class KVUTIL_API CTriangle {
public:
    CTriangle(const Vec2<double>& a, const Vec2<double>& b, const Vec2<double>& c)
        : p1(a), p2(b), p3(c), e1(a, b), e2(b, c), e3(c, a) {}

    /// Whether `v` equals a vertex exactly.
    bool containsVertex(const Vec2<double>& v) const { return v == p1 || v == p2 || v == p3; }

    /// A point on the circle counts as inside.
    bool circumCircleContains(const Vec2<double>& v) const;

    Vec2<double> p1, p2, p3;
    CEdge e1, e2, e3;
};

/// A triangle in plan whose vertices carry a height.
class KVUTIL_API CWedge {
public:
    CWedge(const Vec3<double>& a, const Vec3<double>& b, const Vec3<double>& c)
        : p1(a), p2(b), p3(c), e1(a, b), e2(b, c), e3(c, a) {}

    /// Whether `v` equals a vertex exactly, in z too.
    bool containsVertex(const Vec3<double>& v) const { return v == p1 || v == p2 || v == p3; }

    /// In plan: z is ignored. A point on the circle counts as inside.
    bool circumCircleContains(const Vec3<double>& v) const;

    Vec3<double> p1, p2, p3;
    CEdgeEx e1, e2, e3;
};

class KVUTIL_API CDelaunay {
public:
    /// Replaces all three lists, and returns that of the triangles, which fill the convex hull of
    /// the points.
    const std::vector<CTriangle>& triangulate(const std::vector<Vec2<double>>& points);

    const std::vector<CTriangle>& getTriangles() const { return m_triangles; }

    /// The three edges of each triangle in turn, so a shared edge is listed twice.
    const std::vector<CEdge>& getEdges() const { return m_edges; }

    /// The points as they were given.
    const std::vector<Vec2<double>>& getVertices() const { return m_vertices; }

private:
    std::vector<CTriangle> m_triangles;
    std::vector<CEdge> m_edges;
    std::vector<Vec2<double>> m_vertices;
};

/// As `CDelaunay`, on the x and y of points that keep their z.
class KVUTIL_API CDelaunayEx {
public:
    const std::vector<CWedge>& triangulate(const std::vector<Vec3<double>>& points);

    const std::vector<CWedge>& getWedges() const { return m_wedges; }
    const std::vector<CEdgeEx>& getEdges() const { return m_edges; }
    const std::vector<Vec3<double>>& getVertices() const { return m_vertices; }

private:
    std::vector<CWedge> m_wedges;
    std::vector<CEdgeEx> m_edges;
    std::vector<Vec3<double>> m_vertices;
};

/// The triangles whose centroid lies inside a closed outline of either winding, in their order.
/// An outline of fewer than four points keeps none.
KVUTIL_API std::vector<CTriangle> TriangleInPerim(const std::vector<CTriangle>& triangles,
                                                  const std::vector<Vec2<double>>& perimeter);

/// A self-check: triangulates and clips an L-shaped outline of area 4. True when the four
/// triangles kept cover the L and nothing of its notch.
KVUTIL_API bool Test();

}  // namespace Korva::Mesh
