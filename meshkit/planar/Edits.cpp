/*
 * Lists the small changes that could replace a face and estimates what each would cost, without
 * touching the mesh itself. For each corner of the face, redivisions, merges and splits are
 * appended to one shared list, each naming faces to remove, faces to add and at most one node to
 * place. Corners are numbered four to a face, so dividing a corner by 4 gives its face. The
 * indices describe the mesh as it stood when the edits were listed, so the mesh must be back in
 * that state before another edit from the list is applied.
 */
#include "meshkit/planar/Edits.h"

#include <numbers>

namespace Korva::MeshKit::Planar {
namespace {

using boost::container::static_vector;

/// The most faces that a split moves to the new node.
constexpr std::size_t kLongestFan = 3;
/// The halves of a split node start this share of the way to the middle of the faces they take.
constexpr double kSplitOffset = 0.5;

Face Replaced(Face face, NodeIndex from, NodeIndex to) {
    std::replace(face.begin(), face.end(), from, to);
    return face;
}

/// Cuts the polygon of a face and its neighbour along each of its other diagonals.
void ListRedivisions(const FaceMesh& mesh, Corner side, std::vector<Edit>& edits) {
    const Corner twin = mesh.Twin(side);
    if (twin == kNone) return;
    static_vector<NodeIndex, 6> rim;
    // Each face gives its nodes except the one at the shared corner, so both ends of the shared
    // side enter once. Two triangles give 4 nodes, a triangle and a quad 5, two quads 6. The
    // present diagonal always starts at rim[0].
    for (const Corner shared : {side, twin}) {
        for (Corner corner = mesh.Next(shared); corner != shared; corner = mesh.Next(corner)) {
            rim.push_back(mesh.NodeAt(corner));
        }
    }
    const std::size_t count = rim.size();
    const auto piece = [&](std::size_t first, std::size_t corners) {
        return Face{rim[first % count], rim[(first + 1) % count], rim[(first + 2) % count],
                    corners == 4 ? rim[(first + 3) % count] : kNoNode};
    };
    const auto add = [&](std::initializer_list<Face> faces) {
        Edit& edit = edits.emplace_back();
        edit.removed = {side / 4, twin / 4};
        edit.added = faces;
    };
    // Two triangles are divided by rim[0]-rim[2] now, so they can become one quad or be cut along
    // rim[1]-rim[3].
    if (count == 4) {
        add({piece(0, 4)});
        add({piece(1, 3), piece(3, 3)});
    } else if (count == 5) {
        // The start of the triangle that is there now, which would only rebuild the same faces. If
        // `side` is in the triangle, that is rim[0..2]; if it is in the quad, the triangle is
        // rim[3], rim[4], rim[0].
        const std::size_t present = mesh.IsTriangle(side / 4) ? 0 : 3;
        for (std::size_t first = 0; first < count; ++first) {
            if (first != present) add({piece(first, 3), piece(first + 2, 4)});
        }
    } else {
        // Two quads are divided by rim[0]-rim[3] now; these are the cuts 1-4 and 2-5.
        add({piece(1, 4), piece(4, 4)});
        add({piece(2, 4), piece(5, 4)});
    }
}

void ListHalvings(const FaceMesh& mesh, FaceIndex quad, std::vector<Edit>& edits) {
    const Face& n = mesh.Nodes(quad);
    for (std::size_t k = 0; k < 2; ++k) {
        Edit& edit = edits.emplace_back();
        edit.removed = {quad};
        edit.added = {{n[k], n[k + 1], n[k + 2], kNoNode},
                      {n[k + 2], n[(k + 3) % 4], n[k], kNoNode}};
    }
}

/// Merges two nodes of a face. A face that has both loses a corner, or vanishes.
void ListMerge(const FaceMesh& mesh, NodeIndex a, NodeIndex b, std::vector<Edit>& edits) {
    // Fixed nodes have the lower numbers.
    const auto [kept, lost] = std::minmax(a, b);
    // If the higher node is fixed, so is the lower, and neither may go. All faces round the lost
    // node are replaced, so their number must fit in the edit.
    if (!mesh.IsFree(lost) || mesh.FacesAt(lost) > static_cast<int>(Edit::kMaxFaces)) return;
    Edit& edit = edits.emplace_back();
    mesh.ForEachCornerAt(lost, [&, kept = kept](Corner corner) {
        edit.removed.push_back(corner / 4);
        Face face{kept, kNoNode, kNoNode, kNoNode};
        std::size_t count = 1;
        for (Corner other = mesh.Next(corner); other != corner; other = mesh.Next(other)) {
            if (mesh.NodeAt(other) != kept) face[count++] = mesh.NodeAt(other);
        }
        // Flipping bit 1 of a corner gives the opposite corner of a quad. A quad merged across its
        // diagonal still has three distinct nodes, but it folds flat, so the count alone would not
        // drop it.
        const bool diagonal = !mesh.IsTriangle(corner / 4) && mesh.NodeAt(corner ^ 2) == kept;
        if (count >= 3 && !diagonal) edit.added.push_back(face);
    });
    // A fixed node stays where it is, and the lost node's faces stretch to it.
    if (!mesh.IsFree(kept)) return;
    edit.placed = kept;
    edit.position = Midpoint(mesh.Position(a), mesh.Position(b));
}

/// Gives a fan of faces round a node to a new node. The gap is filled with a quad, or with two
/// triangles, each of which is joined to a triangle beside it.
void ListSplit(const FaceMesh& mesh, const static_vector<Corner, kLongestFan>& fan,
               std::vector<Edit>& edits) {
    const NodeIndex node = mesh.NodeAt(fan.front());
    const NodeIndex first = mesh.NodeAt(mesh.Next(fan.front()));
    const NodeIndex last = mesh.NodeAt(mesh.Previous(fan.back()));
    // The quad that fills the gap would have the same node twice.
    if (first == last) return;
    // The number that the next node added to the mesh will get; applying the edit relies on this
    // to tell a new node from a moved one.
    const NodeIndex added = mesh.NodeCount();

    Edit base;
    Vec centres;
    for (const Corner corner : fan) {
        base.removed.push_back(corner / 4);
        base.added.push_back(Replaced(mesh.Nodes(corner / 4), node, added));
        centres += mesh.Centre(corner / 4) - mesh.Position(node);
    }
    base.placed = added;
    // The mean offset of the face centres, halved if the node is free. With offsets (2, 0) and (0,
    // 2), the new node starts (0.5, 0.5) from a free node and (1, 1) from a fixed one.
    base.position = mesh.Position(node) + (mesh.IsFree(node) ? kSplitOffset : 1) /
                                              static_cast<double>(fan.size()) * centres;
    base.size = mesh.Size(node);
    edits.emplace_back(base).added.push_back({node, first, added, last});

    // A triangle at either end of the fan stays with both nodes and so becomes a quad.
    const bool firstIsTriangle = mesh.IsTriangle(fan.front() / 4);
    const bool lastIsTriangle = mesh.IsTriangle(fan.back() / 4);
    const Corner before = mesh.Twin(fan.front());
    const Corner after = mesh.Twin(mesh.Previous(fan.back()));
    Edit& edit = edits.emplace_back(base);
    if (firstIsTriangle) {
        // The moved triangle and its half of the gap share the side from `first` to the new node;
        // dropping that side leaves this quad.
        edit.added.front() = {node, first, mesh.NodeAt(mesh.Previous(fan.front())), added};
    } else if (before != kNone && mesh.IsTriangle(before / 4) && before / 4 != after / 4) {
        edit.removed.push_back(before / 4);
        edit.added.push_back({node, mesh.NodeAt(mesh.Previous(before)), first, added});
    } else {
        edit.added.push_back({node, first, added, kNoNode});
    }
    if (lastIsTriangle && fan.size() > 1) {
        // The fan's faces come first in `added`, in fan order, so this is still the last of them.
        // In a fan of one, that face may already have been used for the first end.
        edit.added[fan.size() - 1] = {node, added, mesh.NodeAt(mesh.Next(fan.back())), last};
    } else if (after != kNone && mesh.IsTriangle(after / 4)) {
        edit.removed.push_back(after / 4);
        edit.added.push_back({node, added, last, mesh.NodeAt(mesh.Previous(after))});
    } else {
        edit.added.push_back({node, added, last, kNoNode});
    }
}

/// The splits whose fan starts or ends with this corner.
void ListSplits(const FaceMesh& mesh, Corner corner, std::vector<Edit>& edits) {
    const NodeIndex node = mesh.NodeAt(corner);
    // A free node keeps at least two of its old faces: with 4 faces, the fan takes at most 2.
    const auto longest =
        std::min<std::size_t>(kLongestFan, mesh.FacesAt(node) - (mesh.IsFree(node) ? 2 : 0));
    static_vector<Corner, kLongestFan> fan{corner};
    if (mesh.IsTriangle(corner / 4)) ListSplit(mesh, fan, edits);
    while (fan.size() < longest) {
        const Corner next = mesh.Twin(mesh.Previous(fan.back()));
        if (next == kNone || next == corner) break;
        fan.push_back(next);
        ListSplit(mesh, fan, edits);
    }
    // Starts again from the corner and grows the other way. Inserting at the front keeps the order
    // from `first` to `last` that ListSplit needs, and the fan of one is not listed twice.
    fan = {corner};
    while (fan.size() < longest) {
        const Corner twin = mesh.Twin(fan.front());
        if (twin == kNone || mesh.Next(twin) == corner) break;
        fan.insert(fan.begin(), mesh.Next(twin));
        ListSplit(mesh, fan, edits);
    }
}

double ValenceCost(double fullAngle, int quads, int triangles) {
    constexpr double kQuadAngle = std::numbers::pi / 2;
    constexpr double kTriangleAngle = std::numbers::pi / 3;
    // Passes on the angle left over if every corner had its ideal angle. For a full angle of 2π,
    // four quads or six triangles leave nothing, while three quads leave π/2 to share among three.
    return LeastAngleCost(fullAngle - quads * kQuadAngle - triangles * kTriangleAngle,
                          quads + triangles);
}

}  // namespace

int Edit::TriangleGain(const FaceMesh& mesh) const {
    int gain = 0;
    for (const Face& face : added) {
        gain += CornerCount(face) == 3;
    }
    // Looks the removed faces up in the mesh, so it must run before the edit is applied. Halving a
    // quad gives 2, and joining two triangles into a quad gives -2.
    for (const FaceIndex face : removed) {
        gain -= mesh.IsTriangle(face);
    }
    return gain;
}

void ListEdits(const FaceMesh& mesh, FaceIndex face, std::vector<Edit>& edits) {
    mesh.ForEachCornerOf(face, [&](Corner corner) {
        ListRedivisions(mesh, corner, edits);
        ListMerge(mesh, mesh.NodeAt(corner), mesh.NodeAt(mesh.Next(corner)), edits);
        ListSplits(mesh, corner, edits);
    });
    if (mesh.IsTriangle(face)) return;
    const Face& nodes = mesh.Nodes(face);
    ListMerge(mesh, nodes[0], nodes[2], edits);
    ListMerge(mesh, nodes[1], nodes[3], edits);
    ListHalvings(mesh, face, edits);
}

double EstimateCostChange(const FaceMesh& mesh, const Edit& edit) {
    struct Gain {
        NodeIndex node;
        int quads;
        int triangles;
    };
    // Eight removed faces name at most 32 nodes, and a listed edit brings in no more than one
    // other, the new node.
    static_vector<Gain, 4 * Edit::kMaxFaces + 2> gains;
    const auto count = [&](const Face& face, int sign) {
        const std::size_t corners = CornerCount(face);
        for (std::size_t k = 0; k < corners; ++k) {
            auto gain = std::find_if(gains.begin(), gains.end(),
                                     [&](const Gain& g) { return g.node == face[k]; });
            // The storage of a static_vector does not move, so `gain`, which was the end, now
            // points at the new entry.
            if (gain == gains.end()) gains.push_back({face[k], 0, 0});
            (corners == 4 ? gain->quads : gain->triangles) += sign;
        }
    };
    for (const FaceIndex face : edit.removed) {
        count(mesh.Nodes(face), -1);
    }
    for (const Face& face : edit.added) {
        count(face, 1);
    }

    double change = 0;
    for (const Gain& gain : gains) {
        // Nodes whose counts come out the same add nothing. Halving a quad changes all four: the
        // ends of the cut trade one quad for two triangles, the others one quad for one triangle.
        if (gain.quads == 0 && gain.triangles == 0) continue;
        const bool isNew = gain.node == mesh.NodeCount();
        // The mesh has no counts for the new node yet, so it starts from zero.
        const int quads = isNew ? 0 : mesh.QuadsAt(gain.node);
        const int triangles = isNew ? 0 : mesh.TrianglesAt(gain.node);
        const double angle = mesh.FullAngle(gain.node);
        change += ValenceCost(angle, quads + gain.quads, triangles + gain.triangles) -
                  ValenceCost(angle, quads, triangles);
    }
    return change;
}

}  // namespace Korva::MeshKit::Planar
