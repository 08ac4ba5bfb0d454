#pragma once

#include <vector>

#include "kvutil/Export.h"

namespace Korva::Util::Mesh {

/// One list of vertex indices of a member's region; see `Member::Edges`.
struct MeshEdge {
    /// The values of `type`.
    enum Type : int { kOutline = 0, kVoid = 1, kSegment = 3, kFreePoints = 4 };

    int type = kOutline;
    int open = 0;  ///< 0 for a closed loop, 1 for a segment or a list of points.
    int tag = 0;
    std::vector<int> vertices;
};

/// The geometry that a mesh was made from, as indices into the mesh's vertices.
struct KVUTIL_API MeshEdges {
    std::vector<int> points;              ///< Nodes in their own right.
    std::vector<std::vector<int>> areas;  ///< Closed outlines.
    std::vector<std::vector<int>> voids;  ///< Closed outlines of openings.
    std::vector<std::vector<int>> lines;  ///< Open polylines.

    /// Adds `offset` to every index.
    void IncrementVertices(int offset);
    void AppendEdges(const MeshEdges& other);
};

}  // namespace Korva::Util::Mesh
