#pragma once

#include "kvutil/mesh/Mesh2D.h"

namespace Korva::Util::Mesh {

/// Joins each node that the planar mesher placed inside the region, and that lies within
/// `separation` grid units of another corner of one of its elements, to that corner, wherever
/// every element round it stays convex and counter-clockwise. An element that is left with fewer
/// than three corners goes; a quad may become a triangle. The nodes that go are dropped and the
/// placed nodes after them renumbered. The region's own nodes and the nodes on its edges never
/// move. Returns how many elements still have two corners that close.
int JoinCloseCorners(Mesh2D& mesh, long long separation);

}  // namespace Korva::Util::Mesh
