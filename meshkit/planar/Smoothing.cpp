/*
 * Evens out a mesh by moving its free nodes one at a time, in sweeps that follow the node indices.
 * A flag for each node says whether it still needs a look. The corners of costly faces start with
 * it set, and each move sets it again for the node and its neighbours, so the work spreads only as
 * far as nodes keep moving.
 */
#include "meshkit/planar/Smoothing.h"

namespace Korva::MeshKit::Planar {
namespace {

/// A node whose step is below this share of its size is at rest.
constexpr double kAtRest = 0.012;
/// Overshooting each step spreads a distortion in fewer sweeps.
constexpr double kOvershoot = 1.4;

bool StaysConvex(const FaceMesh& mesh, NodeIndex node, Vec position) {
    const double tolerance = mesh.Tolerance();
    bool convex = true;
    mesh.ForEachCornerAt(node, [&](Corner corner) {
        const ElementShape shape = mesh.Shape(corner);
        const auto& at = shape.corners;
        const Vec last = at[shape.count - 1];
        // The node is corner 0 of each shape, and `position` stands in for it. In a quad the angle
        // at corner 2 does not depend on it, so only the other three are tested.
        convex = convex && TurnsLeft(last, position, at[1], tolerance) &&
                 (shape.count == 3 || (TurnsLeft(position, at[1], at[2], tolerance) &&
                                       TurnsLeft(at[2], last, position, tolerance)));
    });
    return convex;
}

}  // namespace

Vec SmoothingStep(const FaceMesh& mesh, NodeIndex node) {
    NodeStep step(mesh.Size(node));
    mesh.ForEachCornerAt(node, [&](Corner corner) { step.Add(mesh.Shape(corner)); });
    return step.Solve();
}

void Smooth(FaceMesh& mesh, double fairCost, int sweeps) {
    std::vector<std::uint8_t> restless(mesh.NodeCount());
    for (FaceIndex face = 0; face < mesh.FaceSlots(); ++face) {
        if (!mesh.Exists(face) || mesh.Cost(face) <= fairCost) continue;
        mesh.ForEachCornerOf(face, [&](Corner corner) { restless[mesh.NodeAt(corner)] = true; });
    }
    for (int sweep = 0; sweep < sweeps; ++sweep) {
        for (NodeIndex node = 0; node < mesh.NodeCount(); ++node) {
            if (!restless[node] || !mesh.IsFree(node)) continue;
            restless[node] = false;
            const Vec step = SmoothingStep(mesh, node);
            if (Length(step) < kAtRest * mesh.Size(node)) continue;
            // The last sweep takes the plain step, as no later one could make up for an overshoot.
            const Vec target = mesh.Position(node) + (sweep + 1 < sweeps ? kOvershoot : 1) * step;
            if (!StaysConvex(mesh, node, target)) continue;

            mesh.MoveNode(node, target);
            mesh.Commit();
            restless[node] = true;
            mesh.ForEachCornerAt(
                node, [&](Corner corner) { restless[mesh.NodeAt(mesh.Next(corner))] = true; });
        }
    }
    mesh.AcceptFaces();
}

}  // namespace Korva::MeshKit::Planar
