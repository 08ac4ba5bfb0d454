#pragma once

#include <array>
#include <stdexcept>
#include <utility>
#include <vector>

#include "kvutil/Export.h"
#include "kvutil/algebra/Vector.h"

namespace Korva::Util {

/// Constrained Delaunay triangulation of planar shapes, with exact predicates and without added
/// points. Triangles are counter-clockwise; of points that coincide, they use the first.
///
/// In a set of polygons the first is the outer boundary and the others are outlines inside it.
/// These are not cut out: their sides become triangle edges and they are filled as well. A polygon
/// may be wound either way, and does not repeat its first vertex at the end.
///
/// A coordinate that is not finite throws `triangulation_failure_runtime_exception`.
class KVUTIL_API Triangulator {
public:
    class KVUTIL_API triangulation_failure_runtime_exception : public std::runtime_error {
    public:
        triangulation_failure_runtime_exception();
    };

    using Polygon = std::vector<Vec2<double>>;
    /// The index of a polygon, and that of a vertex in it.
    using PolygonVertex = std::array<int, 2>;

    /// The triangles inside the first polygon, and the corners of the convex hull of all vertices,
    /// counter-clockwise. Both are empty for fewer than three vertices.
    ///
    /// Where sides cross each other or the first polygon encloses nothing, the triangles cover the
    /// whole hull instead, as in the form below without `clip`.
    static std::pair<std::vector<std::array<PolygonVertex, 3>>, std::vector<PolygonVertex>>
    Triangulate(const std::vector<Polygon>& polygons);

    /// The same for one closed outline (not a scattered set of points), as indices of its points.
    static std::vector<std::array<unsigned int, 3>> Triangulate(const Polygon& outline);

    /// Triangles on the points that have `edges` among their edges. An edge that crosses an
    /// earlier one is skipped.
    ///
    /// With `clip`, only triangles inside an odd number of closed outlines of edges are kept.
    /// Without it they cover the convex hull without a gap, except for slivers whose long side lies
    /// on the edge of the hull and whose two short sides exceed that one by less than 5e-6 of its
    /// length, in any units. A sliver inside the hull is kept, for dropping it would leave a hole.
    ///
    /// Throws when an edge names a point that is missing, or without `clip` when there are none.
    static std::vector<std::array<unsigned int, 3>> Triangulate(
        const std::vector<Vec2<double>>& points, const std::vector<std::array<int, 2>>& edges,
        bool clip);

    /// The triangles inside the first polygon, as coordinates. Empty for fewer than three
    /// vertices. Throws where sides cross each other or the first polygon encloses nothing.
    static std::vector<std::array<Vec2<double>, 3>> TriangulatedVertex(
        const std::vector<Polygon>& polygons);

private:
    Triangulator() = default;
};

}  // namespace Korva::Util
