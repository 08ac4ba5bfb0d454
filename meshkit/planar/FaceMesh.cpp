/*
 * Edits a mesh of triangles and quads so that changes can be taken back. Each edit is written to a
 * journal before it is made, and faces added or touched by a moved node wait on a stale list until
 * UpdateCosts or AcceptFaces rates them. Restore undoes the journal back to a checkpoint. The
 * faces at a node are found through a linked list threaded through the face slots, which Link and
 * Unlink maintain.
 */
#include "meshkit/planar/FaceMesh.h"

#include <numbers>

namespace Korva::MeshKit::Planar {

FaceMesh::FaceMesh(const EdgeGraph& graph, const std::vector<Vec>& points,
                   const std::vector<double>& sizes, const std::vector<Face>& faces)
    : m_graph(graph),
      m_fixedCount(static_cast<NodeIndex>(graph.vertices.size())),
      m_fullAngles(m_fixedCount) {
    // With room for the clean-up's additions.
    m_nodes.reserve(points.size() + points.size() / 4);
    m_faces.reserve(faces.size() + faces.size() / 4);
    for (std::size_t i = 0; i < points.size(); ++i) {
        m_nodes.push_back({points[i], sizes[i]});
    }
    for (const Face& face : faces) {
        AddFace(face);
        // This updates the cost but not the soundness, so a sliver in the input does not count as
        // unsound. It also empties the journal, so the starting mesh cannot be undone.
        AcceptFaces();
    }
    for (NodeIndex node = 0; node < m_fixedCount; ++node) {
        ForEachCornerAt(node, [&](Corner corner) { m_fullAngles[node] += Angle(corner); });
    }
}

double FaceMesh::Angle(Corner corner) const {
    const Vec ahead = Position(NodeAt(Next(corner))) - Position(NodeAt(corner));
    const Vec behind = Position(NodeAt(Previous(corner))) - Position(NodeAt(corner));
    // The result lies between -pi and pi. With ahead (1, 0) and behind (0, 1) it is atan2(1, 0) =
    // pi/2; a corner that bends inward gives a negative angle.
    return std::atan2(Cross(ahead, behind), Dot(ahead, behind));
}

double FaceMesh::FullAngle(NodeIndex node) const {
    return IsFree(node) ? 2 * std::numbers::pi : m_fullAngles[node];
}

Vec FaceMesh::Centre(FaceIndex face) const {
    Vec sum;
    ForEachCornerOf(face, [&](Corner corner) { sum += Position(NodeAt(corner)); });
    return (IsTriangle(face) ? 1.0 / 3 : 0.25) * sum;
}

std::vector<Face> FaceMesh::Faces() const {
    std::vector<Face> faces;
    faces.reserve(TriangleCount() + QuadCount());
    for (const FaceData& face : m_faces) {
        if (face.exists) faces.push_back(face.nodes);
    }
    return faces;
}

Corner FaceMesh::Twin(Corner side) const {
    const NodeIndex from = NodeAt(side);
    const NodeIndex to = NodeAt(Next(side));
    if (!IsFree(from) && !IsFree(to) && m_graph.Find(from, to) != nullptr) return kNone;
    Corner corner = m_nodes[to].firstCorner;
    // The neighbour runs the side the other way, so its corner is in the list at `to`. If no face
    // has one, the walk ends with kNone.
    while (corner != kNone && NodeAt(Next(corner)) != from) {
        corner = NextAtNode(corner);
    }
    return corner;
}

NodeIndex FaceMesh::AddNode(Vec position, double size) {
    m_journal.push_back({Change::NodeAdded, NodeCount()});
    m_nodes.push_back({position, size});
    return NodeCount() - 1;
}

void FaceMesh::MoveNode(NodeIndex node, Vec position) {
    m_journal.push_back({Change::NodeMoved, node, Position(node)});
    m_nodes[node].position = position;
    ForEachCornerAt(node, [&](Corner corner) { MarkStale(corner / 4); });
}

void FaceMesh::AddFace(const Face& nodes) {
    const FaceIndex face = FaceSlots();
    m_journal.push_back({Change::FaceAdded, face});
    m_faces.push_back({nodes});
    Link(face);
    MarkStale(face);
}

void FaceMesh::RemoveFace(FaceIndex face) {
    m_journal.push_back({Change::FaceRemoved, face});
    // The slot keeps its nodes and rating, from which Restore can link the face again.
    Account(m_faces[face].rating, -1);
    Unlink(face);
}

void FaceMesh::MarkStale(FaceIndex face) {
    if (m_faces[face].stale) return;
    m_faces[face].stale = true;
    m_stale.push_back(face);
}

void FaceMesh::Account(const Rating& rating, int sign) {
    m_totalCost += sign * rating.cost;
    // A new face holds the default rating, cost 0 and sound, so taking that out before its first
    // real rating changes nothing.
    if (!rating.sound) m_unsoundCount += sign;
}

void FaceMesh::AcceptFaces() {
    for (const FaceIndex face : m_stale) {
        FaceData& data = m_faces[face];
        data.stale = false;
        m_totalCost -= data.rating.cost;
        data.rating.cost = RateElement(Shape(4 * face), Tolerance()).cost;
        m_totalCost += data.rating.cost;
    }
    m_stale.clear();
    Commit();
}

void FaceMesh::UpdateCosts() {
    for (const FaceIndex face : m_stale) {
        FaceData& data = m_faces[face];
        data.stale = false;
        // RemoveFace has already taken this face out of the totals.
        if (!data.exists) continue;
        m_journal.push_back({Change::CostChanged, face, {}, data.rating});
        Account(data.rating, -1);
        data.rating = RateElement(Shape(4 * face), Tolerance());
        Account(data.rating, 1);
    }
    m_stale.clear();
}

void FaceMesh::Restore(const Checkpoint& checkpoint) {
    // The flags must be cleared before faces are popped, since the list may hold their numbers.
    for (const FaceIndex face : m_stale) {
        m_faces[face].stale = false;
    }
    m_stale.clear();
    // Undoing the newest change first means that the back of each vector is the very node or face
    // that the entry added.
    for (; m_journal.size() > checkpoint.changes; m_journal.pop_back()) {
        const Change& change = m_journal.back();
        switch (change.kind) {
            case Change::NodeAdded:
                m_nodes.pop_back();
                break;
            case Change::NodeMoved:
                m_nodes[change.index].position = change.oldPosition;
                break;
            case Change::FaceAdded:
                Unlink(change.index);
                m_faces.pop_back();
                break;
            case Change::FaceRemoved:
                // The corners go to the front of their lists, so their order at a node may differ
                // from that before the removal.
                Link(change.index);
                break;
            case Change::CostChanged:
                m_faces[change.index].rating = change.oldRating;
                break;
        }
    }
    // Copying the saved total back keeps rounding errors from building up over many trials.
    m_totalCost = checkpoint.totalCost;
    m_unsoundCount = checkpoint.unsoundCount;
}

void FaceMesh::Link(FaceIndex face) {
    const bool triangle = IsTriangle(face);
    m_faces[face].exists = true;
    ++m_counts[triangle ? 0 : 1];
    ForEachCornerOf(face, [&](Corner corner) {
        NodeData& node = m_nodes[NodeAt(corner)];
        m_faces[face].nextAtNode[corner % 4] = node.firstCorner;
        node.firstCorner = corner;
        ++(triangle ? node.triangles : node.quads);
    });
}

void FaceMesh::Unlink(FaceIndex face) {
    const bool triangle = IsTriangle(face);
    m_faces[face].exists = false;
    --m_counts[triangle ? 0 : 1];
    ForEachCornerOf(face, [&](Corner corner) {
        NodeData& node = m_nodes[NodeAt(corner)];
        Corner* link = &node.firstCorner;
        // The loop stops only at the corner itself, so the face must be linked. Holding a pointer
        // to the link lets the head and later entries be cut out alike.
        while (*link != corner) {
            link = &m_faces[*link / 4].nextAtNode[*link % 4];
        }
        *link = NextAtNode(corner);
        --(triangle ? node.triangles : node.quads);
    });
}

}  // namespace Korva::MeshKit::Planar
