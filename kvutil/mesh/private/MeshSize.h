#pragma once

#include <array>
#include <limits>

#include "kvutil/mesh/Vertex.h"

namespace Korva::Util::Mesh {

/// Lowers `size` to `limit` if that is smaller. NaN on either side changes nothing.
inline void Lower(double& size, double limit) {
    if (limit < size) size = limit;
}

/// `size` as an upper bound on the elements: one that is not positive demands nothing.
inline double Demand(double size) {
    return size > 0 ? size : std::numeric_limits<double>::infinity();
}

/// The sizes by which the segment of a line from `a` to `b` is divided.
inline std::array<double, 2> SegmentSizes(const Vertex_poly3D& a, const Vertex_poly3D& b) {
    if (a.useMeshSize) return {a.meshSize, b.meshSize};
    return {a.lineMeshSize, b.lineMeshSize};
}

/// The value at `t` on the way from `a` (0) to `b` (1).
template <class T>
T Interpolate(const T& a, const T& b, double t) {
    return a + (b - a) * t;
}

}  // namespace Korva::Util::Mesh
