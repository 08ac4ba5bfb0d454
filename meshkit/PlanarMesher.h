#pragma once

#include <vector>

#include "meshkit/Types.h"

namespace Korva::MeshKit {

/// A closed loop of nodes, of either winding. The first is not repeated at the end.
using Loop = std::vector<NodeIndex>;

/// A part of the plane: what lies inside the outline and inside none of the voids.
struct PlanarRegion {
    std::vector<Point2> nodes;
    /// The element size wanted at each node. One that is missing, or not positive and finite, asks
    /// for nothing.
    std::vector<double> sizes;
    Loop outline;
    std::vector<Loop> voids;
    /// Constraints that become element edges. A closed ring of them is not a hole.
    std::vector<Edge> lines;
    /// Isolated nodes that become element corners.
    std::vector<NodeIndex> points;
    /// The voids, by their place in `voids`, that are the footprints of columns. One that fits
    /// inside an element is passed by the rows of elements as an isolated node is, so that the
    /// mesh round it stays as regular as where there is none. Other voids are meshed round.
    std::vector<std::size_t> footprints;
    /// Nodes this close to each other or to an edge are taken to lie on it. For coordinates cut to
    /// a grid, give two or three grid steps. Rounding errors are always allowed for.
    double tolerance = 0;
};

enum class PlanarElements {
    QuadDominant,
    Triangles,
    /// The fewest triangles that cover the region: sizes are ignored, and nodes are added only
    /// where edges cross.
    CoarseTriangles,
};

struct PlanarMesh {
    /// The region's nodes, each at its index and place, and then the new ones.
    std::vector<Point2> nodes;
    /// Convex and counter-clockwise. They cover the region exactly, without hanging nodes.
    std::vector<Face> elements;
    /// The `RegionEdges` as the elements have them: by the first of nodes that coincide, in pieces
    /// where they were split, and without those of no length. Those outside the region are kept.
    std::vector<Edge> edges;
};

/// Divides every edge of the region as `DivideLine` does. The new nodes and their sizes are
/// appended: those of the outline, then of each void, then of each line, in order along each edge.
/// The loops gain their new nodes, and each line is replaced by its pieces.
///
/// Throws `TooManyElements` when the edges or the area need too many, and `std::out_of_range` for
/// an index that names no node.
KVMESHKIT_API PlanarRegion DivideEdges(PlanarRegion region);

/// Every edge in order: those of the outline, of each void, and then the lines.
KVMESHKIT_API std::vector<Edge> RegionEdges(const PlanarRegion& region);

/// Fills the region with elements. Its edges are not divided (call `DivideEdges` first): each is
/// an element edge, unless another edge crosses it or a node lies on it, which splits it there.
/// Sizes grade away from the edges and the isolated nodes.
///
/// Of nodes that coincide, elements use the first. Nodes and lines outside the region, and nodes
/// that nothing refers to, belong to no element. A region without area, or with a coordinate that
/// is not finite, gives no elements. Throws as `DivideEdges` does, and `std::out_of_range` for a
/// footprint that names no void.
KVMESHKIT_API PlanarMesh MeshPlanarRegion(const PlanarRegion& region, PlanarElements kind);

}  // namespace Korva::MeshKit
