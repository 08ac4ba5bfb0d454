#pragma once

#include <array>
#include <vector>

#include "kvutil/Export.h"
#include "kvutil/algebra/Vector.h"

namespace Korva::Util::Mesh {

/// The convex hull of points in space, as triangles. Every side of a face is decided exactly, so
/// that points on a face, on a grid of any step, or given more than once never leave a point
/// outside or a face turned inward. Points that coincide are one point.
class KVUTIL_API CConvexHull {
public:
    CConvexHull() = default;

    /// Points that do not span three dimensions, or are not finite, leave the hull not valid and
    /// without faces. A valid hull is closed, and has every point on or behind each face.
    CConvexHull(std::vector<Vec3<double>> points);

    /// All the given points in their order, not only the corners of the hull.
    const std::vector<Vec3<double>>& Vertices() const { return vertices; }

    /// Indices into `Vertices`, counter-clockwise seen from outside. Of points that coincide, a
    /// face names the first.
    const std::vector<std::array<int, 3>>& Faces() const { return faces; }

    bool IsValid() const { return valid; }

    /// Changes only what `IsValid` answers.
    void Invalidate() { valid = false; }

    /// One point for each face that the segment pierces or touches, in the order of the faces: a
    /// crossing on an edge or a corner is listed once for every face there. A face in whose plane
    /// the segment lies gives none.
    std::vector<Vec3<double>> IntersectionsWithLineSegment(Vec3<double> a, Vec3<double> b) const;

private:
    bool valid = false;
    std::vector<Vec3<double>> vertices;
    std::vector<std::array<int, 3>> faces;
};

}  // namespace Korva::Util::Mesh
