/*
 * Copies boxes, points and edges into CGAL's types, runs its box intersection and its constrained
 * Delaunay triangulation, and turns the answers back into indices of the input. Both results are
 * sorted, so the order in which CGAL reports them does not show.
 */
#include "meshkit/planar/ExactGeometry.h"

#include <algorithm>

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#include <CGAL/box_intersection_d.h>

namespace Korva::MeshKit::Planar {
namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Structure = CGAL::Triangulation_data_structure_2<
    CGAL::Triangulation_vertex_base_with_info_2<NodeIndex, Kernel>,
    CGAL::Constrained_triangulation_face_base_2<Kernel>>;
using Delaunay = CGAL::Constrained_Delaunay_triangulation_2<
    Kernel, Structure, CGAL::No_constraint_intersection_requiring_constructions_tag>;

}  // namespace

std::vector<std::pair<std::size_t, std::size_t>> MeetingBoxes(const std::vector<Box>& boxes) {
    using CgalBox = CGAL::Box_intersection_d::Box_with_handle_d<double, 2, const Box*>;
    std::vector<CgalBox> copies;
    copies.reserve(boxes.size());
    for (const Box& box : boxes) {
        copies.emplace_back(CGAL::Bbox_2(box.low.x, box.low.y, box.high.x, box.high.y), &box);
    }

    constexpr std::ptrdiff_t kScanBelow = 500;
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    const auto record = [&](const CgalBox& a, const CgalBox& b) {
        // CGAL reorders the copies, so the index comes from the handle, which points into `boxes`.
        // Boxes 5 and 2 are recorded as (2, 5), whichever is reported first.
        pairs.emplace_back(std::min(a.handle(), b.handle()) - boxes.data(),
                           std::max(a.handle(), b.handle()) - boxes.data());
    };
    CGAL::box_self_intersection_d(copies.begin(), copies.end(), record, kScanBelow);
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

std::vector<std::array<NodeIndex, 3>> ConstrainedDelaunay(const std::vector<Vec>& points,
                                                          const std::vector<Edge>& edges) {
    std::vector<std::pair<Delaunay::Point, NodeIndex>> numbered;
    for (NodeIndex i = 0; i < points.size(); ++i) {
        numbered.emplace_back(Delaunay::Point(points[i].x, points[i].y), i);
    }
    Delaunay delaunay;
    delaunay.insert(numbered.begin(), numbered.end());
    // CGAL merges equal points, so a lower count means a duplicate, whose number would have no
    // vertex in the table below.
    if (delaunay.number_of_vertices() != points.size()) return {};

    std::vector<Delaunay::Vertex_handle> vertices(points.size());
    for (const Delaunay::Vertex_handle vertex : delaunay.finite_vertex_handles()) {
        // Vertices do not come in the order of the input; the number stored with each one leads
        // back to its point.
        vertices[vertex->info()] = vertex;
    }
    try {
        for (const auto [a, b] : edges) {
            delaunay.insert_constraint(vertices[a], vertices[b]);
            // A constraint that runs through another vertex is split there without an exception.
            // The edge from a to b is then missing, and only this check notices.
            if (!delaunay.is_edge(vertices[a], vertices[b])) return {};
        }
    } catch (const Delaunay::Intersection_of_constraints_exception&) {
        return {};
    }

    // Put in a fixed order, so that nothing depends on where CGAL's faces lie in memory.
    std::vector<std::array<NodeIndex, 3>> triangles;
    for (const Delaunay::Face_handle face : delaunay.finite_face_handles()) {
        std::array corners{face->vertex(0)->info(), face->vertex(1)->info(),
                           face->vertex(2)->info()};
        // Rotating keeps the triangle counter-clockwise, where sorting its corners could flip it:
        // {7, 2, 5} becomes {2, 5, 7}.
        std::rotate(corners.begin(), std::min_element(corners.begin(), corners.end()),
                    corners.end());
        triangles.push_back(corners);
    }
    std::sort(triangles.begin(), triangles.end());
    return triangles;
}

}  // namespace Korva::MeshKit::Planar
