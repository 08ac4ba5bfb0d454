/*
 * Builds a constrained Delaunay triangulation with CGAL and counts how many outlines surround each
 * triangle. Points go in first, then the outline edges, then the others. The outline pieces are
 * recorded between the two rounds of edges, because afterwards the triangulation no longer tells
 * the two kinds apart. A flood from the infinite face then writes depths into the faces, and the
 * finite faces are copied out with the point numbers kept in their vertices.
 */
#include "meshkit/Triangulation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <set>
#include <stdexcept>
#include <utility>

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Spatial_sort_traits_adapter_2.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#include <CGAL/property_map.h>
#include <CGAL/spatial_sort.h>

namespace Korva::MeshKit {
namespace {

constexpr std::size_t kNotReached = std::numeric_limits<std::size_t>::max();

struct VertexInfo {
    // The largest index, so that `std::min` in `InsertPoints` replaces it with the first real one.
    NodeIndex index = kNoNode;
};

struct FaceInfo {
    std::size_t depth = kNotReached;
};

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<VertexInfo, Kernel>;
using FaceBase = CGAL::Constrained_triangulation_face_base_2<
    Kernel, CGAL::Triangulation_face_base_with_info_2<FaceInfo, Kernel>>;
using Delaunay = CGAL::Constrained_Delaunay_triangulation_2<
    Kernel, CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>,
    CGAL::No_constraint_intersection_requiring_constructions_tag>;
using Vertices = std::vector<Delaunay::Vertex_handle>;
using EdgeSet = std::set<std::pair<NodeIndex, NodeIndex>>;

Vertices InsertPoints(Delaunay& delaunay, const std::vector<Point2>& points) {
    std::vector<Kernel::Point_2> sites;
    sites.reserve(points.size());
    for (const auto& [x, y] : points) {
        if (!std::isfinite(x) || !std::isfinite(y)) {
            throw std::invalid_argument("a point to triangulate is not finite");
        }
        sites.emplace_back(x, y);
    }

    using SiteMap = CGAL::Pointer_property_map<Kernel::Point_2>::type;
    // Sorts indices instead of points, so that `vertices` can still be filled by input position.
    // Neighbours in this order lie close together, which keeps the walk from each hint short.
    std::vector<std::size_t> order(sites.size());
    std::iota(order.begin(), order.end(), 0);
    CGAL::spatial_sort(
        order.begin(), order.end(),
        CGAL::Spatial_sort_traits_adapter_2<Kernel, SiteMap>(CGAL::make_property_map(sites)));

    Vertices vertices(sites.size());
    Delaunay::Face_handle hint;
    for (const std::size_t i : order) {
        const auto vertex = vertices[i] = delaunay.insert(sites[i], hint);
        // CGAL returns the existing vertex for a point that coincides with an earlier one. If
        // points 3 and 7 coincide, both entries hold one vertex, and it is numbered 3 whichever
        // went in first.
        vertex->info().index = std::min(vertex->info().index, static_cast<NodeIndex>(i));
        hint = vertex->face();
    }
    return vertices;
}

/// Whether none had to be left out.
bool InsertEdges(Delaunay& delaunay, const Vertices& vertices, const std::vector<Edge>& edges) {
    bool insertedAll = true;
    for (const Edge& edge : edges) {
        const auto from = vertices.at(edge[0]);
        const auto to = vertices.at(edge[1]);
        // Coincident ends leave nothing to insert, and without triangles there are no edges to
        // constrain. The lookups come before this test, so a bad index throws even then.
        if (from == to || delaunay.dimension() < 2) continue;
        try {
            // The intersection tag makes CGAL throw where a crossing would need a new point.
            // Earlier edges therefore win, and outlines win over the other edges.
            delaunay.insert_constraint(from, to);
        } catch (const Delaunay::Intersection_of_constraints_exception&) {
            insertedAll = false;
        }
    }
    return insertedAll;
}

// Side i of a face lies opposite its vertex i. The lower number comes first, so both faces at an
// edge give the same key.
std::pair<NodeIndex, NodeIndex> Ends(Delaunay::Face_handle face, int side) {
    return std::minmax(face->vertex(Delaunay::cw(side))->info().index,
                       face->vertex(Delaunay::ccw(side))->info().index);
}

EdgeSet ConstrainedEdges(const Delaunay& delaunay) {
    EdgeSet edges;
    if (delaunay.dimension() < 2) return edges;
    for (const auto& [face, side] : delaunay.constrained_edges()) {
        edges.insert(Ends(face, side));
    }
    return edges;
}

/// Floods inward from outside the hull, one ring of outlines at a time.
void MarkDepths(const Delaunay& delaunay, const EdgeSet& outlines) {
    std::vector<Delaunay::Face_handle> region{delaunay.infinite_face()};
    for (std::size_t depth = 0; !region.empty(); ++depth) {
        std::vector<Delaunay::Face_handle> beyond;
        while (!region.empty()) {
            const auto face = region.back();
            region.pop_back();
            // A face can be queued several times, also in `beyond`, and may since have been
            // reached without crossing an outline. The first visit has the lowest depth and
            // counts.
            if (face->info().depth != kNotReached) continue;
            face->info().depth = depth;
            for (int side = 0; side < 3; ++side) {
                if (face->neighbor(side)->info().depth != kNotReached) continue;
                // Constrained edges that are no outlines are crossed freely. With one square
                // inside another, faces outside get 0, those between the two 1, and those in the
                // inner one 2.
                const bool isOutline =
                    face->is_constrained(side) && outlines.contains(Ends(face, side));
                (isOutline ? beyond : region).push_back(face->neighbor(side));
            }
        }
        region = std::move(beyond);
    }
}

}  // namespace

Triangulation Triangulate(const std::vector<Point2>& points, const std::vector<Edge>& outlineEdges,
                          const std::vector<Edge>& otherEdges) {
    Delaunay delaunay;
    const Vertices vertices = InsertPoints(delaunay, points);
    const bool hasOutlines = InsertEdges(delaunay, vertices, outlineEdges);
    const EdgeSet outlines = outlineEdges.empty() ? EdgeSet() : ConstrainedEdges(delaunay);

    Triangulation result;
    // The call must stand left of `&&`, or the other edges would not be inserted at all once an
    // outline edge had failed.
    result.hasEveryEdge = InsertEdges(delaunay, vertices, otherEdges) && hasOutlines;
    if (delaunay.dimension() < 2) return result;

    if (!outlines.empty()) MarkDepths(delaunay, outlines);
    // A planar triangulation has fewer than two triangles per point, so neither list has to grow.
    result.triangles.reserve(2 * points.size());
    result.depths.reserve(2 * points.size());
    for (const auto face : delaunay.finite_face_handles()) {
        result.triangles.push_back({face->vertex(0)->info().index, face->vertex(1)->info().index,
                                    face->vertex(2)->info().index});
        result.depths.push_back(outlines.empty() ? 0 : face->info().depth);
    }
    return result;
}

}  // namespace Korva::MeshKit
