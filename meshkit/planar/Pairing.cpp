#include "meshkit/planar/Pairing.h"

namespace Korva::MeshKit::Planar {
namespace {

/// Pairs with a smaller sine at any corner are not joined.
constexpr double kLeastSine = 0.3;
/// Pairs are sorted into this many classes of quality, which is faster than a full sort.
constexpr std::size_t kClasses = 256;

Face TriangleFace(const Triangulation& mesh, TriangleIndex t) {
    return {mesh.From(3 * t), mesh.From(3 * t + 1), mesh.From(3 * t + 2), kNoNode};
}

Face QuadRound(const Triangulation& mesh, Side diagonal) {
    return {mesh.From(diagonal), mesh.From(Triangulation::Previous(mesh.Twin(diagonal))),
            mesh.To(diagonal), mesh.From(Triangulation::Previous(diagonal))};
}

/// The largest squared cosine of the quad's angles, or one if it is not convex.
double Skew(const std::vector<Vec>& points, const Face& quad, double tolerance) {
    double skew = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const Vec corner = points[quad[i]];
        const Vec after = points[quad[(i + 1) % 4]];
        const Vec before = points[quad[(i + 3) % 4]];
        if (!TurnsLeft(before, corner, after, tolerance)) return 1;
        const double dot = Dot(after - corner, before - corner);
        skew = std::max(
            skew, dot * dot / (SquaredLength(after - corner) * SquaredLength(before - corner)));
    }
    return skew;
}

}  // namespace

std::vector<Face> InsideTriangles(const Triangulation& triangulation) {
    std::vector<Face> faces;
    for (TriangleIndex t = 0; t < triangulation.TriangleCount(); ++t) {
        if (triangulation.IsInside(t)) faces.push_back(TriangleFace(triangulation, t));
    }
    return faces;
}

std::vector<Face> PairTriangles(const Triangulation& triangulation, double tolerance) {
    std::vector<std::vector<Side>> diagonals(kClasses);
    triangulation.ForEachInsideSide([&](Side side) {
        if (triangulation.IsConstrained(side) || triangulation.Twin(side) < side) return;
        const double skew = Skew(triangulation.Points(), QuadRound(triangulation, side), tolerance);
        if (skew < 1 - kLeastSine * kLeastSine) {
            diagonals[static_cast<std::size_t>(skew * kClasses)].push_back(side);
        }
    });

    std::vector<Side> diagonalOf(triangulation.TriangleCount(), kNone);
    for (const std::vector<Side>& sides : diagonals) {
        for (const Side side : sides) {
            const Side twin = triangulation.Twin(side);
            if (diagonalOf[side / 3] == kNone && diagonalOf[twin / 3] == kNone) {
                diagonalOf[side / 3] = diagonalOf[twin / 3] = side;
            }
        }
    }

    std::vector<Face> faces;
    for (TriangleIndex t = 0; t < triangulation.TriangleCount(); ++t) {
        if (!triangulation.IsInside(t)) continue;
        if (diagonalOf[t] == kNone) {
            faces.push_back(TriangleFace(triangulation, t));
        } else if (diagonalOf[t] / 3 == t) {
            faces.push_back(QuadRound(triangulation, diagonalOf[t]));
        }
    }
    return faces;
}

}  // namespace Korva::MeshKit::Planar
