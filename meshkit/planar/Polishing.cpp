#include "meshkit/planar/Polishing.h"

#include "meshkit/planar/Smoothing.h"

namespace Korva::MeshKit::Planar {
namespace {

/// Nudges cannot make up for more than this.
constexpr double kGreatestLack = 0.03;
/// The step of each sweep, in shortest edges of the node.
constexpr double kSteps[] = {0.12, 0.06, 0.04, 0.12, 0.06, 0.04, 0.08, 0.04, 0.02, 0.04, 0.02};
/// A node tries six directions, evenly spread. They turn by this angle from sweep to sweep.
constexpr int kDirections = 6;
constexpr Vec kSixthOfATurn{0.5, 0.8660254037844386};
constexpr double kTurnPerSweep = 0.4;

/// A node stays where it is if its faces are this good on average.
constexpr double kGoodQuality = 0.995;
/// No nudge takes a face below these qualities, or further below.
constexpr double kPoorQuad = 0.7;
constexpr double kPoorTriangle = 0.5;

/// The smallest sine of the angles.
double Quality(const ElementShape& shape) {
    double quality = 1;
    Vec behind = Unit(shape.corners[0] - shape.corners[shape.count - 1]);
    for (std::size_t k = 0; k < shape.count; ++k) {
        const Vec ahead = Unit(shape.corners[(k + 1) % shape.count] - shape.corners[k]);
        quality = std::min(quality, Cross(behind, ahead));
        behind = ahead;
    }
    return quality;
}

double MeanQuality(const FaceMesh& mesh) {
    double sum = 0;
    for (FaceIndex face = 0; face < mesh.FaceSlots(); ++face) {
        if (mesh.Exists(face) && !mesh.IsTriangle(face)) sum += Quality(mesh.Shape(4 * face));
    }
    return mesh.QuadCount() == 0 ? 1 : sum / static_cast<double>(mesh.QuadCount());
}

/// The faces round one node.
class Star {
public:
    Star(const FaceMesh& mesh, NodeIndex node) {
        mesh.ForEachCornerAt(node, [&](Corner corner) {
            const ElementShape shape = mesh.Shape(corner);
            const double poor = shape.count == 4 ? kPoorQuad : kPoorTriangle;
            m_faces.emplace_back(shape, std::min(Quality(shape), poor));
            m_shortestEdge = std::min(m_shortestEdge, Length(shape.corners[1] - shape.corners[0]));
        });
    }

    double ShortestEdge() const { return m_shortestEdge; }

    /// The sum of the quads' qualities with the node at `position`; the lowest score of all if that
    /// spoils a face.
    double Score(Vec position) const {
        double score = 0;
        for (auto [shape, leastQuality] : m_faces) {
            shape.corners[0] = position;
            const double quality = Quality(shape);
            if (quality < leastQuality) return -HUGE_VAL;
            if (shape.count == 4) score += quality;
        }
        return score;
    }

private:
    /// Each starts at the node, and has a quality that it must keep.
    std::vector<std::pair<ElementShape, double>> m_faces;
    double m_shortestEdge = HUGE_VAL;
};

/// Takes the best of the steps in each direction. `firstStep` is in shortest edges of the node.
void Nudge(FaceMesh& mesh, NodeIndex node, Vec firstStep) {
    const Star star(mesh, node);
    const Vec start = mesh.Position(node);
    double bestScore = star.Score(start);
    if (bestScore >= kGoodQuality * mesh.FacesAt(node)) return;

    Vec step = star.ShortestEdge() * firstStep;
    for (int i = 0; i < kDirections; ++i, step = Rotated(step, kSixthOfATurn)) {
        const double score = star.Score(start + step);
        if (score > bestScore && StaysConvex(mesh, node, start + step)) {
            bestScore = score;
            mesh.MoveNode(node, start + step);
        }
    }
}

}  // namespace

void Polish(FaceMesh& mesh, double wantedMean) {
    double angle = 0;
    for (const double step : kSteps) {
        const double lack = wantedMean - MeanQuality(mesh);
        if (lack <= 0 || lack > kGreatestLack) return;

        const Vec firstStep = step * Vec{std::cos(angle), std::sin(angle)};
        for (NodeIndex node = 0; node < mesh.NodeCount(); ++node) {
            if (mesh.IsFree(node)) Nudge(mesh, node, firstStep);
        }
        mesh.AcceptFaces();
        angle += kTurnPerSweep;
    }
}

}  // namespace Korva::MeshKit::Planar
