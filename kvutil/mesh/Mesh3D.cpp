/*
 * Collects vertices in model space under a running bounding box, and derives areas and edge
 * segments from groups that refer to those vertices by index. Appending leaves earlier indices
 * valid, while replacing the list gives them new meaning. The box follows only vertices that pass
 * through the methods here, not direct writes to `vertices`.
 */
#include "kvutil/mesh/Mesh3D.h"

#include <algorithm>
#include <cmath>

#include "kvutil/algebra/Triangle.h"
#include "kvutil/mesh/private/Lists.h"

namespace Korva::Util::Mesh {

int Mesh3D::AddVertex(const Vertex_3D& vertex) {
    UpdateExtents(vertex.position);
    vertices.push_back(vertex);
    return static_cast<int>(vertices.size()) - 1;
}

void Mesh3D::AddVertices(const std::vector<Vertex_3D>& list) {
    for (const Vertex_3D& vertex : list) {
        UpdateExtents(vertex.position);
    }
    Append(vertices, list);
}

void Mesh3D::SetVertices(const std::vector<Vertex_3D>& list) {
    ClearExtents();
    for (const Vertex_3D& vertex : list) {
        UpdateExtents(vertex.position);
    }
    vertices = list;
}

double Mesh3D::SurfaceArea() const {
    double area = 0;
    for (const auto& [key, group] : groups) {
        for (const std::vector<int>& element : group.elements) {
            const auto corner = [&](int k) { return vertices[element[k]].position; };
            if (element.size() >= 3) area += TriangleArea(corner(0), corner(1), corner(2));
            // A quadrilateral is split along the diagonal from corner 2 to corner 0: a unit square
            // adds 0.5 twice.
            if (element.size() == 4) area += TriangleArea(corner(2), corner(3), corner(0));
        }
    }
    return area;
}

std::vector<std::array<Vec3<double>, 2>> Mesh3D::AllEdgeSegments(bool allGroups,
                                                                 double offset) const {
    constexpr double kSmallestOffset = 1e-10;

    std::vector<std::array<Vec3<double>, 2>> segments;
    for (const auto& [key, group] : groups) {
        if (key != 0 && !allGroups) continue;

        // Without an offset the normal is not used at all, as lines and volumes leave it unset.
        const Vec3<double> shift =
            std::abs(offset) < kSmallestOffset ? Vec3<double>{} : group.planeNormal * offset;
        const auto add = [&](const std::vector<std::vector<int>>& lists, bool closed) {
            for (const std::vector<int>& list : lists) {
                if (list.size() < 2) continue;
                // Three points give three segments when closed, the last one leading back to the
                // start, and two when open. The check above also keeps the unsigned count of an
                // empty open list from wrapping round.
                for (std::size_t i = 0; i < list.size() - (closed ? 0 : 1); ++i) {
                    segments.push_back({vertices[list[i]].position + shift,
                                        vertices[list[(i + 1) % list.size()]].position + shift});
                }
            }
        };
        add(group.edges.areas, true);
        add(group.edges.voids, true);
        add(group.edges.lines, false);
    }
    return segments;
}

// Inverted infinite limits let the first point set both extents.
void Mesh3D::ClearExtents() {
    minExtents = {Infinity(), Infinity(), Infinity()};
    maxExtents = -minExtents;
}

void Mesh3D::UpdateExtents(const Vec3<double>& point) {
    for (const auto axis : {&Vec3<double>::x, &Vec3<double>::y, &Vec3<double>::z}) {
        maxExtents.*axis = std::max(maxExtents.*axis, point.*axis);
        minExtents.*axis = std::min(minExtents.*axis, point.*axis);
    }
}

}  // namespace Korva::Util::Mesh
