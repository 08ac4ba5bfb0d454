#pragma once

#include <clipper.hpp>

#include "kvutil/Export.h"
#include "kvutil/algebra/Scalar.h"
#include "kvutil/algebra/Vector.h"

namespace Korva::Util::Mesh {

/// Grid units to one model unit. A position in a member's plane is a pair of model lengths times
/// this, truncated toward zero; a product within a millionth of a grid unit of a whole number, such
/// as 0.008 × 1e6, is that number. Mesh sizes are always in model units.
inline constexpr double kGridScale = 1e6;

/// What a point or an axis holds until it is set.
inline constexpr Vec3<double> kUnsetVector{NaNQuiet(), NaNQuiet(), NaNQuiet()};

/// A vertex in the plane of a member.
struct KVUTIL_API Vertex_2D {
    /// The `kind` of the middle point of a three-point arc; see `Shape2D::ResolveArcs`.
    static constexpr int kArcMiddle = 2;

    Vertex_2D() = default;
    /// `x` and `y` are in grid units already: they are truncated, not scaled, and within a
    /// millionth of a whole number they are that number.
    Vertex_2D(double x, double y, double meshSize);
    Vertex_2D(ClipperLib::IntPoint position, double meshSize)
        : position(position), meshSize(meshSize) {}

    ClipperLib::IntPoint position;
    double meshSize = 0;  ///< The element size wanted here.
    int kind = 0;

    bool operator==(const Vertex_2D&) const = default;
};

/// A vertex in model space.
struct KVUTIL_API Vertex_3D {
    Vertex_3D() = default;
    Vertex_3D(const Vec3<double>& position, double meshSize)
        : meshSize(meshSize), position(position) {}

    double meshSize = 0;
    Vec3<double> position = kUnsetVector;

    bool operator==(const Vertex_3D&) const = default;
};

/// A vertex of a line member. Its `meshSize` is the size that whatever meets the line here demands.
struct KVUTIL_API Vertex_poly3D : Vertex_3D {
    Vertex_poly3D() = default;
    Vertex_poly3D(Vertex_3D vertex, double lineMeshSize)
        : Vertex_3D(vertex), lineMeshSize(lineMeshSize) {}

    double lineMeshSize = 0;  ///< The line's own element size here.
    /// The segment to the next vertex is meshed by its ends' `meshSize`, not their `lineMeshSize`.
    bool useMeshSize = false;
    int reference = -1;   ///< The host's own; never read.
    bool isNode = false;  ///< The vertex is listed among the points of the line's mesh.

    bool operator==(const Vertex_poly3D&) const = default;
};

}  // namespace Korva::Util::Mesh
