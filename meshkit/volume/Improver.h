#pragma once

#include <vector>

#include "meshkit/volume/ConeMesh.h"

namespace Korva::MeshKit::Volume {

/// Improves a mesh of cones without changing its boundary.
///
/// Apart from moving nodes it knows one operation: to take out a cavity of cells and join its
/// walls to one apex. With an old node for apex that is any flip or collapse, with a new one an
/// insertion, and with two triangles of the boundary as one wall it makes a pyramid.
class Improver {
public:
    /// Nodes from `firstFree` on may be moved or dropped. Of the others, only `innerNodes` lie off
    /// the boundary.
    Improver(ConeMesh& mesh, NodeIndex firstFree, std::vector<NodeIndex> innerNodes);

    /// Works on the cells whose quality is below `goal`, worst first.
    void Improve(double goal, int passes);

    /// Stands a pyramid on a quad whose halves are on the boundary. False, with nothing changed,
    /// where it would be far worse than the cells there now, unless it `isNeeded`, or not valid.
    bool FormPyramid(const Face& quad, bool isNeeded);

private:
    struct Wall {
        Face face;
        CellIndex beyond;
        /// Of the cone from the apex.
        double quality;
    };

    struct Cavity {
        std::vector<CellIndex> cells;
        std::vector<Wall> walls;
        /// `kNoNode` for a new node.
        NodeIndex apex = kNoNode;
        Vec position;
        /// The least of the walls'.
        double quality = -kInfinity;

        /// The walls that get a cone.
        Faces Bases() const;
    };

    double WallQuality(const Cavity& cavity, const Face& face) const;
    void Absorb(Cavity& cavity, CellIndex cell) const;
    bool LosesInnerNode(const Cavity& cavity) const;
    void Grow(const Cavity& start, NodeIndex apex, const Vec& position, Cavity& best);
    void GrowRoundNewNode(const Cavity& start, const Vec& position, Cavity& best);
    void Fill(const Cavity& cavity);

    bool Reconnect(CellIndex cell);
    bool Insert(CellIndex cell);
    void Smooth(NodeIndex node);
    std::vector<CellIndex> CellsBelow(double goal) const;

    ConeMesh& m_mesh;
    NodeIndex m_firstFree;
    std::vector<NodeIndex> m_innerNodes;
    /// The cavity that `Grow` works on, kept for its memory.
    Cavity m_trial;
};

}  // namespace Korva::MeshKit::Volume
