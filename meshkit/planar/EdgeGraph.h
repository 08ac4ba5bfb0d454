#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "meshkit/PlanarMesher.h"
#include "meshkit/planar/Vec.h"

namespace Korva::MeshKit::Planar {

/// The coordinates that the mesher works in: the outline spans about one unit round the origin.
struct Frame {
    Vec origin;
    double unit = 1;

    Vec ToLocal(const Point2& point) const {
        return (1 / unit) * (Vec{point[0], point[1]} - origin);
    }
    Point2 ToWorld(Vec point) const {
        return {origin.x + unit * point.x, origin.y + unit * point.y};
    }
};

/// A region made clean: no two vertices coincide, and edges meet only at their ends.
struct EdgeGraph {
    struct Vertex {
        Vec position;
        /// The size wanted here; infinite for none.
        double size;
        /// The region's node, or `kNoNode` where edges cross.
        NodeIndex node;
        /// Whether it is a corner of a footprint, and of nothing else.
        bool footprint = false;
    };

    struct Segment {
        /// The lower vertex first.
        Edge ends;
        /// Whether crossing it leads into or out of the outline.
        bool outline = false;
        /// Each void has a random key. This is the exclusive or of those that it leads into or out
        /// of, so that the keys gathered along a path cancel only outside all voids.
        std::uint64_t voidKeys = 0;
        /// The ends of the region's edge that it is a piece of.
        std::array<Vec, 2> source{};
    };

    Frame frame;
    /// Distances below this are noise.
    double tolerance = 0;
    std::vector<Vertex> vertices;
    /// In rising order of their ends.
    std::vector<Segment> segments;
    /// The region's edges in their order and direction, each as the segments that it has become.
    std::vector<Edge> pieces;

    /// The segment between two vertices, or null.
    const Segment* Find(NodeIndex a, NodeIndex b) const;
};

/// Merges nodes that coincide, and splits edges where they cross or a node lies on them.
/// Nothing for a region that can have no mesh.
std::optional<EdgeGraph> BuildEdgeGraph(const PlanarRegion& region);

}  // namespace Korva::MeshKit::Planar
