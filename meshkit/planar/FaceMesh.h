#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "meshkit/planar/ElementCost.h"
#include "meshkit/planar/Triangulation.h"

namespace Korva::MeshKit::Planar {

using FaceIndex = std::uint32_t;
/// Corner k of face f is number 4f + k. It also stands for the side that starts there.
using Corner = std::uint32_t;

/// A mesh of quads and triangles whose changes can be tried and taken back. It keeps the cost of
/// each face and of the whole. The graph's vertices are fixed; other nodes are free.
class FaceMesh {
public:
    FaceMesh(const EdgeGraph& graph, const std::vector<Vec>& points,
             const std::vector<double>& sizes, const std::vector<Face>& faces);

    NodeIndex NodeCount() const { return static_cast<NodeIndex>(m_nodes.size()); }
    bool IsFree(NodeIndex node) const { return node >= m_fixedCount; }
    Vec Position(NodeIndex node) const { return m_nodes[node].position; }
    double Size(NodeIndex node) const { return m_nodes[node].size; }
    /// The sum of the angles of the faces round a node, which no change alters.
    double FullAngle(NodeIndex node) const;
    int QuadsAt(NodeIndex node) const { return m_nodes[node].quads; }
    int TrianglesAt(NodeIndex node) const { return m_nodes[node].triangles; }
    int FacesAt(NodeIndex node) const { return QuadsAt(node) + TrianglesAt(node); }

    /// Removed faces keep their numbers.
    FaceIndex FaceSlots() const { return static_cast<FaceIndex>(m_faces.size()); }
    bool Exists(FaceIndex face) const { return m_faces[face].exists; }
    const Face& Nodes(FaceIndex face) const { return m_faces[face].nodes; }
    bool IsTriangle(FaceIndex face) const { return Nodes(face)[3] == kNoNode; }
    double Cost(FaceIndex face) const { return m_faces[face].rating.cost; }
    Vec Centre(FaceIndex face) const;
    std::size_t TriangleCount() const { return m_counts[0]; }
    std::size_t QuadCount() const { return m_counts[1]; }
    double TotalCost() const { return m_totalCost; }
    /// Whether every face is sound, but for slivers that were there from the start.
    bool IsValid() const { return m_unsoundCount == 0; }
    double Tolerance() const { return m_graph.tolerance; }
    /// The corners of footprints that the rows pass, by node. The faces at them have the shape
    /// that the footprint forces on them, which no edit improves.
    void SetPassedCorners(std::vector<bool> passed) { m_passed = std::move(passed); }
    bool HasPassedCorner(FaceIndex face) const {
        return std::any_of(Nodes(face).begin(), Nodes(face).end(), [&](NodeIndex node) {
            return node < m_passed.size() && m_passed[node];
        });
    }
    std::vector<Face> Faces() const;

    NodeIndex NodeAt(Corner corner) const { return Nodes(corner / 4)[corner % 4]; }
    Corner Next(Corner corner) const {
        return corner % 4 + 1 == CornerCount(Nodes(corner / 4)) ? corner - corner % 4 : corner + 1;
    }
    Corner Previous(Corner corner) const {
        return corner % 4 == 0 ? corner + (IsTriangle(corner / 4) ? 2 : 3) : corner - 1;
    }
    double Angle(Corner corner) const;
    /// The same side in the neighbouring face, or `kNone` if the side is a segment.
    Corner Twin(Corner side) const;

    template <class Visit>
    void ForEachCornerAt(NodeIndex node, Visit&& visit) const {
        for (Corner corner = m_nodes[node].firstCorner; corner != kNone;
             corner = NextAtNode(corner)) {
            visit(corner);
        }
    }

    template <class Visit>
    void ForEachCornerOf(FaceIndex face, Visit&& visit) const {
        for (Corner k = 0; k < CornerCount(Nodes(face)); ++k) {
            visit(4 * face + k);
        }
    }

    /// The face, starting at this corner.
    ElementShape Shape(Corner corner) const {
        const Face& nodes = Nodes(corner / 4);
        ElementShape shape;
        shape.count = CornerCount(nodes);
        std::size_t k = corner % 4;
#pragma GCC unroll 4
        for (std::size_t i = 0; i < 4; ++i, k = k + 1 == shape.count ? 0 : k + 1) {
            shape.corners[i] = Position(nodes[k]);
            shape.sizes[i] = Size(nodes[k]);
        }
        return shape;
    }

    NodeIndex AddNode(Vec position, double size);
    void MoveNode(NodeIndex node, Vec position);
    void AddFace(const Face& nodes);
    void RemoveFace(FaceIndex face);
    /// Brings the costs up to date with the nodes moved and the faces added.
    void UpdateCosts();

    /// Does the same and commits, for changes that are known to leave every face valid.
    void AcceptFaces();

    /// A state to return to. Take it when the costs are up to date.
    struct Checkpoint {
        std::size_t changes;
        double totalCost;
        int unsoundCount;
    };
    Checkpoint Save() const {
        return {m_journal.size(), m_totalCost, m_unsoundCount};
    }
    void Restore(const Checkpoint& checkpoint);
    /// Makes the changes so far final.
    void Commit() {
        m_journal.clear();
    }

private:
    struct NodeData {
        Vec position;
        double size;
        Corner firstCorner = kNone;
        int quads = 0;
        int triangles = 0;
    };

    struct FaceData {
        Face nodes;
        /// The corners at each node form a list.
        std::array<Corner, 4> nextAtNode{};
        Rating rating{};
        bool exists = false;
        bool stale = false;
    };

    struct Change {
        enum Kind { NodeAdded, NodeMoved, FaceAdded, FaceRemoved, CostChanged } kind;
        std::uint32_t index;
        Vec oldPosition{};
        Rating oldRating{};
    };

    Corner NextAtNode(Corner corner) const {
        return m_faces[corner / 4].nextAtNode[corner % 4];
    }
    void Link(FaceIndex face);
    void Unlink(FaceIndex face);
    void MarkStale(FaceIndex face);
    void Account(const Rating& rating, int sign);

    const EdgeGraph& m_graph;
    NodeIndex m_fixedCount;
    std::vector<double> m_fullAngles;
    std::vector<NodeData> m_nodes;
    std::vector<FaceData> m_faces;
    std::array<std::size_t, 2> m_counts{};
    double m_totalCost = 0;
    int m_unsoundCount = 0;
    std::vector<FaceIndex> m_stale;
    std::vector<bool> m_passed;
    std::vector<Change> m_journal;
};

}  // namespace Korva::MeshKit::Planar
