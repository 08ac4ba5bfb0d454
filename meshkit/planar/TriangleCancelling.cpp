#include "meshkit/planar/TriangleCancelling.h"

namespace Korva::MeshKit::Planar {
namespace {

/// On the way the total may rise by this much beyond the price of the two triangles.
constexpr double kDetourCost = 1;
/// A triangle may take this many steps more than the faces that it has to pass.
constexpr int kSpareSteps = 2;
/// Faces left on the way that cost more than this are mended before the result is judged.
constexpr double kMendCost = 0.4;

struct Neighbour {
    FaceIndex face = kNone;
    int distance = 0;
};

/// The nearest other triangle within `reach` faces, if any.
Neighbour NearestTriangle(const FaceMesh& mesh, FaceIndex from, int reach) {
    std::vector<Neighbour> found;
    found.reserve(4 * reach * reach);
    found.push_back({from, 0});
    for (std::size_t i = 0; i < found.size(); ++i) {
        const Neighbour here = found[i];
        if (i > 0 && mesh.IsTriangle(here.face)) return here;
        if (here.distance == reach) continue;
        mesh.ForEachCornerOf(here.face, [&](Corner side) {
            const Corner twin = mesh.Twin(side);
            const auto same = [&](const Neighbour& seen) { return seen.face == twin / 4; };
            if (twin != kNone && std::none_of(found.rbegin(), found.rend(), same)) {
                found.push_back({twin / 4, here.distance + 1});
            }
        });
    }
    return {};
}

FaceIndex NewestTriangle(const FaceMesh& mesh) {
    FaceIndex face = mesh.FaceSlots() - 1;
    while (!mesh.IsTriangle(face)) {
        --face;
    }
    return face;
}

/// Moves a triangle step by step to its partner. True if two triangles have gone.
bool Lead(Editor& editor, FaceIndex triangle, const Neighbour& partner) {
    const FaceMesh& mesh = editor.Mesh();
    const std::size_t triangles = mesh.TriangleCount();
    const double limit = editor.Total() + 2 * editor.TrianglePrice() + kDetourCost;
    for (int step = 0; step < partner.distance + kSpareSteps && mesh.Exists(partner.face); ++step) {
        if (!editor.Advance(triangle, mesh.Centre(partner.face), limit)) return false;
        if (mesh.TriangleCount() < triangles) return true;
        triangle = NewestTriangle(mesh);
    }
    return false;
}

void MendFacesFrom(Editor& editor, FaceIndex first) {
    const FaceMesh& mesh = editor.Mesh();
    editor.RelaxFacesFrom(first, 1);
    const FaceIndex end = mesh.FaceSlots();
    for (FaceIndex face = first; face < end; ++face) {
        if (mesh.Exists(face) && editor.Price(face) > kMendCost) editor.Improve(face);
    }
}

void TryToCancel(Editor& editor, FaceIndex triangle, const Neighbour& partner) {
    FaceMesh& mesh = editor.Mesh();
    const FaceMesh::Checkpoint start = mesh.Save();
    const FaceIndex firstNew = mesh.FaceSlots();
    const double limit = editor.Total() - Editor::kLeastGain;
    const bool met = Lead(editor, triangle, partner);
    if (met && editor.Total() >= limit) MendFacesFrom(editor, firstNew);
    if (!met || !mesh.IsValid() || editor.Total() >= limit) mesh.Restore(start);
    mesh.Commit();
}

}  // namespace

void CancelTriangles(Editor& editor, int reach) {
    const FaceMesh& mesh = editor.Mesh();
    // The triangles by the distance to their partners, as last seen.
    std::vector<std::vector<FaceIndex>> waiting(reach + 1);
    for (FaceIndex face = 0; face < mesh.FaceSlots(); ++face) {
        if (mesh.Exists(face) && mesh.IsTriangle(face)) waiting[0].push_back(face);
    }
    for (int distance = 0; distance <= reach; ++distance) {
        for (const FaceIndex triangle : waiting[distance]) {
            if (!mesh.Exists(triangle)) continue;
            const Neighbour partner = NearestTriangle(mesh, triangle, reach);
            if (partner.distance > distance) {
                waiting[partner.distance].push_back(triangle);
            } else if (partner.face != kNone) {
                TryToCancel(editor, triangle, partner);
            }
        }
    }
}

}  // namespace Korva::MeshKit::Planar
