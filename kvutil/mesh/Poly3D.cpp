/*
 * Builds the polyline of a line member and works further nodes into it. Appending compares a point
 * with the last vertex alone, while a later insertion looks first for a vertex within the
 * tolerance and only then for a segment to split, so a node close to a corner adds no second
 * vertex beside it. An insertion shifts the indices behind it and may move the vertices in memory,
 * so earlier indices and pointers no longer hold.
 */
#include "kvutil/mesh/Poly3D.h"

#include <algorithm>

#include "kvutil/mesh/private/MeshSize.h"
#include "kvutil/mesh/private/Proximity.h"

namespace Korva::Util::Mesh {
namespace {

constexpr double kRepeatDistance = 1e-10;
/// Far from the origin, coordinates are not as exact as `kRepeatDistance`: a point given twice may
/// differ by the rounding of its coordinates, whatever the units.
constexpr double kRelativeRepeatDistance = 1e-13;

bool Repeats(const Vec3<double>& a, const Vec3<double>& b) {
    // The relative part takes over beyond 1000 units from the origin: at 1e6 the reach is 1e-7.
    const double reach = std::max(kRepeatDistance, kRelativeRepeatDistance * Norm(a));
    return Norm(b - a) < reach;
}

void LowerSizes(Vertex_poly3D& vertex, const Vertex_poly3D& other) {
    Lower(vertex.meshSize, other.meshSize);
    Lower(vertex.lineMeshSize, other.lineMeshSize);
}

}  // namespace

void Poly3D::add(const Vertex_poly3D& vertex) {
    if (!vertices.empty() && Repeats(vertices.back().position, vertex.position)) {
        // The earlier position is kept, so tiny steps cannot add up unnoticed: of points at 0,
        // 0.6e-10 and 1.2e-10, the second is absorbed and the third appended. The flags are
        // replaced here, whereas `insertAtExisting` combines them.
        Vertex_poly3D& last = vertices.back();
        last.isNode = vertex.isNode;
        last.useMeshSize = vertex.useMeshSize;
        LowerSizes(last, vertex);
    } else {
        vertices.push_back(vertex);
    }
}

int Poly3D::vertexAtPosition(const Vec3<double>& point, double tol) const {
    for (int i = 0; i < std::ssize(vertices); ++i) {
        const Vec3<double> gap = vertices[i].position - point;
        // Strictly less, so with a `tol` of 0 not even an equal position matches.
        if (Dot(gap, gap) < tol * tol) return i;
    }
    return -1;
}

int Poly3D::segmentContainingPoint(const Vec3<double>& point, double tol,
                                   double& lineMeshSize) const {
    for (int i = 0; i + 1 < std::ssize(vertices); ++i) {
        const Vertex_poly3D& a = vertices[i];
        const Vertex_poly3D& b = vertices[i + 1];
        if (DistanceToSegment(point, a.position, b.position) < tol) {
            lineMeshSize = Interpolate(a.lineMeshSize, b.lineMeshSize,
                                       NearestParameter(point, a.position, b.position));
            return i;
        }
    }
    return -1;
}

int Poly3D::insertAtExisting(const Vertex_poly3D& vertex, double tol) {
    const int index = vertexAtPosition(vertex.position, tol);
    if (index < 0) return -1;

    Vertex_poly3D& existing = vertices[index];
    existing.useMeshSize |= vertex.useMeshSize;
    existing.isNode |= vertex.isNode;
    LowerSizes(existing, vertex);
    return index;
}

int Poly3D::insertVertex(const Vertex_poly3D& vertex, double tol) {
    if (const int existing = insertAtExisting(vertex, tol); existing >= 0) return existing;

    Vertex_poly3D node = vertex;
    // On a hit this replaces the caller's `lineMeshSize` by the line's own at that place. The
    // position is not projected onto the segment, so the line may bend by up to `tol`.
    const int segment = segmentContainingPoint(vertex.position, tol, node.lineMeshSize);
    if (segment < 0) return -1;

    const int index = segment + 1;
    node.isNode = true;
    // Until the insertion below, `index` still names the far end of the segment being split.
    node.useMeshSize &= vertices[index].useMeshSize;
    vertices.insert(vertices.begin() + index, node);
    return index;
}

void Poly3D::insertSegment(const Vertex_poly3D& a, const Vertex_poly3D& b, double tol) {
    const std::array ends{a, b};  // copies, in case they are elements of `vertices`
    insertVertex(ends[0], tol);
    const int j = insertVertex(ends[1], tol);
    // Looked up only now, since the second insertion may have shifted the first end: on a line
    // from 0 to 10, a node at 8 gets index 1, but moves to 2 once one at 3 goes in.
    const int i = vertexAtPosition(ends[0].position, tol);
    if (i < 0 || j < 0 || i == j) return;

    const auto [low, high] = std::minmax(i, j);
    // Has to come before the loop, which sets the flag of `low` in any case and would make this
    // condition always true. The loop itself stops short of `high`.
    if (vertices[low].useMeshSize && high + 1 < std::ssize(vertices)) {
        vertices[high].useMeshSize = true;
    }
    for (int k = low; k < high; ++k) {
        vertices[k].useMeshSize = true;
    }
}

std::vector<std::array<const Vertex_poly3D*, 2>> Poly3D::Segments() const {
    std::vector<std::array<const Vertex_poly3D*, 2>> segments;
    for (std::size_t i = 1; i < vertices.size(); ++i) {
        segments.push_back({&vertices[i - 1], &vertices[i]});
    }
    return segments;
}

}  // namespace Korva::Util::Mesh
