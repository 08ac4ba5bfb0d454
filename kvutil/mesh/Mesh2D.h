#pragma once

#include <array>
#include <set>
#include <vector>

#include <clipper.hpp>

#include "kvutil/Export.h"
#include "kvutil/mesh/MeshEdges.h"
#include "kvutil/mesh/Vertex.h"

namespace Korva::Util::Mesh {

/// Nodes round a column's footprint that move rigidly with the node on the column's axis.
struct RigidLink {
    std::set<int> nodes;
    int primaryNode = 0;
};

/// The mesh of one planar region, in its member's plane.
struct KVUTIL_API Mesh2D {
    /// Not every vertex is the corner of an element.
    std::vector<Vertex_2D> vertices;
    /// Three or four vertex indices each, counter-clockwise.
    std::vector<std::vector<int>> elements;
    /// The element edges along the outline, the voids and the lines, as consecutive index pairs.
    std::vector<int> boundaryEdges;
    MeshEdges edges;
    /// The vertices begin with the instruction's own and those that divide its edges: this many.
    int inputNodeCount = 0;
    /// Corners of one element that lie within the instruction's `separation` of each other and
    /// could not be joined: a host's merge would collapse the element.
    std::vector<std::array<int, 2>> crowdedCorners;
    bool rigidLinksDone = false;
    std::vector<RigidLink> rigidLinks;

    /// The positions of the vertices of each loop.
    ClipperLib::Paths ClipperPaths(const std::vector<std::vector<int>>& loops) const;
    ClipperLib::Paths ClipperAreas() const { return ClipperPaths(edges.areas); }
    ClipperLib::Paths ClipperVoids() const { return ClipperPaths(edges.voids); }
};

}  // namespace Korva::Util::Mesh
