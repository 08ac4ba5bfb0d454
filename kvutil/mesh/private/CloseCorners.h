#pragma once

#include <vector>

#include "kvutil/mesh/Mesh2D.h"

namespace Korva::Util::Mesh {

/// How freely a node of a planar mesh may move to join another.
enum class NodeHold {
    Fixed,   ///< A node of the region itself, or one on its outline or a void.
    OnLine,  ///< A node that divides a line, or where lines cross.
    Inside,  ///< A node that the mesher placed inside.
};

/// A host merges the nodes that lie within `separation` grid units. Joins each node that lies this
/// close to another corner of one of its elements to that corner, wherever every element round it
/// stays convex and counter-clockwise, and never to the far corner of a quadrilateral, whose half
/// left behind would lie over its neighbours. A node joins one that is held at least as firmly, and
/// of two held alike, the later joins the earlier; a fixed node never moves. An element that is
/// left with fewer than three corners goes, and a quad may become a triangle. A line that passes a
/// node that moves passes its new place. The nodes that go are dropped, the later ones renumbered
/// and `inputNodeCount` lowered by those below it. Lists in `crowdedCorners` the pairs of corners
/// of one element that are still that close, and returns how many there are.
int JoinCloseCorners(Mesh2D& mesh, const std::vector<NodeHold>& holds, long long separation);

}  // namespace Korva::Util::Mesh
