#include "meshkit/planar/CleanUp.h"

#include "meshkit/planar/Regridding.h"
#include "meshkit/planar/Smoothing.h"
#include "meshkit/planar/TriangleCancelling.h"

namespace Korva::MeshKit::Planar {
namespace {

/// Smoothing starts from faces that cost more than this. Half a square costs about 0.04.
constexpr double kFairQuadCost = 0.006;
constexpr double kFairTriangleCost = 0.08;
/// Triangles that cost more than this are edited.
constexpr double kPoorTriangleCost = 0.16;
constexpr int kTriangleRounds = 2;

constexpr int kSweeps = 3;

constexpr int kFinalSweeps = 6;

/// Each round raises the price of a triangle by this factor, and their reach by one face.
constexpr double kPriceRise = 1.6;
constexpr int kFirstReach = 4;
constexpr int kMostRounds = 5;

/// A face that no edit improved is tried again once its price has risen by this factor.
constexpr double kRetryRise = 1.2;

class PoorFaceMender {
public:
    PoorFaceMender(Editor& editor, double poorCost) : m_editor(editor), m_poorCost(poorCost) {}

    /// Also visits the faces that its own edits add.
    void Run() {
        FaceMesh& mesh = m_editor.Mesh();
        for (FaceIndex face = 0; face < mesh.FaceSlots(); ++face) {
            if (!mesh.Exists(face)) continue;
            const double price = m_editor.Price(face);
            if (price < m_poorCost || mesh.HasPassedCorner(face)) continue;
            m_priceWhenTried.resize(mesh.FaceSlots());
            if (price < kRetryRise * m_priceWhenTried[face]) continue;
            m_priceWhenTried[face] = price;
            m_editor.Improve(face);
            mesh.Commit();
        }
    }

private:
    Editor& m_editor;
    double m_poorCost;
    std::vector<double> m_priceWhenTried;
};

double TriangleShare(const FaceMesh& mesh) {
    return static_cast<double>(mesh.TriangleCount()) /
           static_cast<double>(mesh.TriangleCount() + mesh.QuadCount());
}

}  // namespace

void CleanUpQuads(FaceMesh& mesh, const Recipe& recipe, double triangleShare) {
    Editor editor(mesh, true);
    PoorFaceMender mender(editor, recipe.poorCost);
    editor.SetTrianglePrice(recipe.trianglePrice);
    RegridClusters(editor);
    Smooth(mesh, kFairQuadCost, kSweeps);
    mender.Run();

    for (int round = 0; round < kMostRounds; ++round) {
        CancelTriangles(editor, kFirstReach + round);
        Smooth(mesh, kFairQuadCost, kSweeps);
        mender.Run();
        if (TriangleShare(mesh) <= triangleShare) break;
        editor.SetTrianglePrice(kPriceRise * editor.TrianglePrice());
    }

    Smooth(mesh, kFairQuadCost, kFinalSweeps);
}

void CleanUpTriangles(FaceMesh& mesh) {
    Editor editor(mesh, false);
    PoorFaceMender mender(editor, kPoorTriangleCost);
    for (int round = 0; round < kTriangleRounds; ++round) {
        Smooth(mesh, kFairTriangleCost, kSweeps);
        mender.Run();
    }
}

}  // namespace Korva::MeshKit::Planar
