#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "meshkit/planar/EdgeGraph.h"

namespace Korva::MeshKit::Planar {

/// A side of a triangle, directed counter-clockwise. Triangle t has the sides 3t, 3t + 1, 3t + 2.
using Side = std::uint32_t;
using TriangleIndex = std::uint32_t;

/// No side, triangle or face.
inline constexpr std::uint32_t kNone = 0xFFFFFFFF;

/// A constrained Delaunay triangulation that takes further points.
///
/// Its first vertices are those of the graph. The next four are the corners of a box round them
/// all, so that every triangle of the region has three neighbours.
class Triangulation {
public:
    /// Without triangles if the graph cannot be triangulated.
    explicit Triangulation(const EdgeGraph& graph);

    static Side Next(Side side) { return side % 3 == 2 ? side - 2 : side + 1; }
    static Side Previous(Side side) { return side % 3 == 0 ? side + 2 : side - 1; }
    static std::array<Side, 3> Sides(TriangleIndex t) { return {3 * t, 3 * t + 1, 3 * t + 2}; }

    const std::vector<Vec>& Points() const { return m_points; }
    TriangleIndex TriangleCount() const { return static_cast<TriangleIndex>(m_inside.size()); }

    NodeIndex From(Side side) const { return m_sides[side].from; }
    NodeIndex To(Side side) const { return From(Next(side)); }
    Vec Start(Side side) const { return m_points[From(side)]; }
    Vec End(Side side) const { return m_points[To(side)]; }
    /// The same edge, as a side of the neighbouring triangle.
    Side Twin(Side side) const { return m_sides[side].twin; }
    /// Whether the side is a segment of the graph.
    bool IsConstrained(Side side) const { return m_sides[side].constrained; }

    /// The constrained side that goes on from the end of this one, with the same patch on its left.
    Side NextConstrained(Side side) const {
        for (side = Next(side); !IsConstrained(side);) {
            side = Next(Twin(side));
        }
        return side;
    }

    /// Whether the triangle is a part of the region that is still to be meshed.
    bool IsInside(TriangleIndex t) const { return m_inside[t]; }
    void Exclude(TriangleIndex t) { m_inside[t] = false; }

    double Area(TriangleIndex t) const {
        return TwiceArea(Start(3 * t), Start(3 * t + 1), Start(3 * t + 2)) / 2;
    }
    Vec Centroid(TriangleIndex t) const {
        return (1.0 / 3) * (Start(3 * t) + Start(3 * t + 1) + Start(3 * t + 2));
    }

    /// Calls `visit` with every side of every inside triangle.
    template <class Visit>
    void ForEachInsideSide(Visit&& visit) const {
        for (Side side = 0; side < m_sides.size(); ++side) {
            if (m_inside[side / 3]) visit(side);
        }
    }

    /// The triangle that holds `point`, found by a walk from `start`, or `kNone`.
    TriangleIndex Locate(Vec point, TriangleIndex start) const;
    /// As `Locate`, but `kNone` if the walk meets a constrained side.
    TriangleIndex Reach(Vec point, TriangleIndex start) const;

    void ReserveForMore(std::size_t points);
    /// Adds a point that lies in triangle `t`. False, with nothing changed, if it lies too close to
    /// a vertex or a constrained side.
    bool Insert(Vec point, TriangleIndex t);
    /// The sides that face the point last inserted.
    const std::vector<Side>& SidesRoundLastPoint() const { return m_ring; }

private:
    struct SideData {
        NodeIndex from;
        Side twin;
        bool constrained;
    };

    void LinkSides(const EdgeGraph& graph);
    void MarkInside(const EdgeGraph& graph);
    TriangleIndex Walk(Vec point, TriangleIndex start, bool stopAtConstraints) const;
    void MoveSide(const SideData& data, Side to);
    void Join(Side a, NodeIndex from, Side b, NodeIndex to);
    bool ShouldFlip(Side side) const;
    /// Swaps the diagonal. `side` and the side returned then face what was the corner facing it.
    Side Flip(Side side);
    void RestoreDelaunay();
    void FlipSlivers();

    double m_tolerance;
    std::vector<Vec> m_points;
    std::vector<SideData> m_sides;
    std::vector<std::uint8_t> m_inside;
    std::vector<Side> m_suspects;
    std::vector<Side> m_ring;
};

}  // namespace Korva::MeshKit::Planar
