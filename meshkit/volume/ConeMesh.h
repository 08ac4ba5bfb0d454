#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "meshkit/volume/Geometry.h"
#include "meshkit/volume/Tetrahedra.h"

namespace Korva::MeshKit::Volume {

/// Volume over the cube of the root-mean-square edge: 1 for a regular tetrahedron, near 0 for any
/// flat one, and negative when inside out. A pyramid has that of the worst tetrahedron on three of
/// its base corners, which is 0.8 at best.
double ConeQuality(const Nodes& nodes, const Face& base, const Vec& apex);

/// A place near `start` from which the cones on `bases` are better, and their least quality there.
struct Apex {
    Vec position;
    double quality;
};
Apex PlaceApex(const Nodes& nodes, const Faces& bases, const Vec& start);

using CellIndex = std::uint32_t;
inline constexpr CellIndex kNoCell = 0xFFFFFFFF;

/// Connected tetrahedra and pyramids. The base of a pyramid is always on the boundary.
class ConeMesh {
public:
    struct Cell {
        /// Its normal points to the apex.
        Face base;
        /// `kNoNode` once the cell is removed.
        NodeIndex apex;
        /// The neighbour across each `Side`.
        std::array<CellIndex, 4> across;
        double quality;

        bool IsRemoved() const { return apex == kNoNode; }
        bool Has(NodeIndex node) const {
            return node == apex || node == base[0] || node == base[1] || node == base[2] ||
                   node == base[3];
        }
        /// One of the four triangles, with a normal that points inward.
        Face Side(std::size_t k) const;
        /// The face opposite `corner`, which in a pyramid must be the apex.
        Face Opposite(NodeIndex corner) const;
    };

    ConeMesh(Nodes& nodes, const std::vector<Tetrahedron>& tetrahedra);

    const Nodes& Positions() const { return m_nodes; }
    const Cell& operator[](CellIndex cell) const { return m_cells[cell]; }
    /// Counts removed cells too: an index is never used again.
    CellIndex CellCount() const { return static_cast<CellIndex>(m_cells.size()); }
    const std::vector<CellIndex>& CellsAt(NodeIndex node) const { return m_cellsAt[node]; }

    NodeIndex AddNode(const Vec& position);
    void MoveNode(NodeIndex node, const Vec& position);
    void MoveNodes(Nodes positions);

    /// Replaces `cells` by cones from `apex` that fill the same space.
    void Replace(const std::vector<CellIndex>& cells, const Faces& bases, NodeIndex apex);

    std::vector<Solid> Solids() const;

private:
    void Add(const Face& base, NodeIndex apex);
    void Remove(CellIndex cell);

    Nodes& m_nodes;
    std::vector<Cell> m_cells;
    std::vector<std::vector<CellIndex>> m_cellsAt;
};

}  // namespace Korva::MeshKit::Volume
