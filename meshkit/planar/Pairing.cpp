/*
 * Turns the inside triangles into faces, either as they are or joined two by two into quads.
 * Joining is greedy, from the best shape to the worst, and then triangles left single near
 * passable vertices get a second chance by rearranging pairs. The state shared by these steps is
 * one entry per triangle: the side that serves as its quad's diagonal, or kNone while it is
 * single. Both partners hold the same side, which lies in just one of them.
 */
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
    // Counter-clockwise: the far corner of the twin's triangle comes between the diagonal's start
    // and end, and the near triangle's own corner comes last.
    return {mesh.From(diagonal), mesh.From(Triangulation::Previous(mesh.Twin(diagonal))),
            mesh.To(diagonal), mesh.From(Triangulation::Previous(diagonal))};
}

/// The largest squared cosine of the quad's angles, or one if it is not convex.
double Skew(const std::vector<Vec>& points, const Face& quad, double tolerance) {
    // Zero for a rectangle; an angle of 60 or 120 degrees gives 0.25. Squares avoid roots and
    // treat sharp and blunt angles alike.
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

bool CanJoin(const Triangulation& triangulation, Side side, double tolerance) {
    if (triangulation.IsConstrained(side) || !triangulation.IsInside(triangulation.Twin(side) / 3))
        return false;
    // The bound is 0.91, which keeps angles between about 17.5 and 162.5 degrees. A quad that is
    // not convex has a skew of 1 and fails as well.
    return Skew(triangulation.Points(), QuadRound(triangulation, side), tolerance) <
           1 - kLeastSine * kLeastSine;
}

/// Pairs a single triangle by a short augmenting path: it takes a neighbour, whose partner takes
/// one of its own neighbours, and so on until a single triangle is reached.
class Augmenter {
public:
    Augmenter(const Triangulation& triangulation, std::vector<Side>& diagonalOf, double tolerance)
        : m_mesh(triangulation), m_diagonalOf(diagonalOf), m_tolerance(tolerance) {}

    // Expects an inside triangle that is still single. On failure every pair is as it was before.
    bool Pair(TriangleIndex single) {
        m_visited.clear();
        m_visited.push_back(single);
        return Search(single, kMostSteps);
    }

private:
    // With four steps, at most three existing pairs are rearranged for one single triangle.
    static constexpr int kMostSteps = 4;

    bool Search(TriangleIndex from, int steps) {
        for (const Side side : Triangulation::Sides(from)) {
            if (!CanJoin(m_mesh, side, m_tolerance)) continue;
            const TriangleIndex next = m_mesh.Twin(side) / 3;
            // Must come before the partner is looked up, since triangles released further up the
            // path have kNone and would pass for single ones. Marks stay after a failed branch,
            // which bounds the work but can leave some paths untried.
            if (std::find(m_visited.begin(), m_visited.end(), next) != m_visited.end()) continue;
            const Side held = m_diagonalOf[next];
            if (held == kNone) {
                m_diagonalOf[from] = m_diagonalOf[next] = side;
                return true;
            }
            if (steps == 1) continue;
            // The held side may belong to either triangle of the pair, so the partner is whichever
            // is not `next`.
            const TriangleIndex partner = held / 3 == next ? m_mesh.Twin(held) / 3 : held / 3;
            m_visited.push_back(next);
            m_visited.push_back(partner);
            m_diagonalOf[partner] = kNone;
            m_diagonalOf[next] = kNone;
            // If A is single, B is paired with C, and D is single, A claims B and the search goes
            // on from C. Once C joins D, the pairs are A-B and C-D.
            if (Search(partner, steps - 1)) {
                m_diagonalOf[from] = m_diagonalOf[next] = side;
                return true;
            }
            // Puts the released pair back before the next side is tried.
            m_diagonalOf[partner] = m_diagonalOf[next] = held;
        }
        return false;
    }

    const Triangulation& m_mesh;
    std::vector<Side>& m_diagonalOf;
    double m_tolerance;
    std::vector<TriangleIndex> m_visited;
};

}  // namespace

std::vector<Face> InsideTriangles(const Triangulation& triangulation) {
    std::vector<Face> faces;
    for (TriangleIndex t = 0; t < triangulation.TriangleCount(); ++t) {
        if (triangulation.IsInside(t)) faces.push_back(TriangleFace(triangulation, t));
    }
    return faces;
}

std::vector<Face> PairTriangles(const Triangulation& triangulation, double tolerance,
                                const std::vector<bool>& passable) {
    std::vector<std::vector<Side>> diagonals(kClasses);
    triangulation.ForEachInsideSide([&](Side side) {
        // Each unconstrained side is seen from both triangles; only the one with the lower index
        // counts.
        if (triangulation.IsConstrained(side) || triangulation.Twin(side) < side) return;
        const double skew = Skew(triangulation.Points(), QuadRound(triangulation, side), tolerance);
        if (skew < 1 - kLeastSine * kLeastSine) {
            // The test above keeps the skew under 0.91, so the class is at most 232 and stays
            // inside the table. A skew of 0.25 falls into class 64.
            diagonals[static_cast<std::size_t>(skew * kClasses)].push_back(side);
        }
    });

    std::vector<Side> diagonalOf(triangulation.TriangleCount(), kNone);
    // Lower classes hold the better quads, so these claim their triangles first. Within a class,
    // the order of visiting decides.
    for (const std::vector<Side>& sides : diagonals) {
        for (const Side side : sides) {
            const Side twin = triangulation.Twin(side);
            if (diagonalOf[side / 3] == kNone && diagonalOf[twin / 3] == kNone) {
                diagonalOf[side / 3] = diagonalOf[twin / 3] = side;
            }
        }
    }

    if (std::find(passable.begin(), passable.end(), true) != passable.end()) {
        Augmenter augmenter(triangulation, diagonalOf, tolerance);
        for (TriangleIndex t = 0; t < triangulation.TriangleCount(); ++t) {
            if (!triangulation.IsInside(t) || diagonalOf[t] != kNone) continue;
            bool near = false;
            for (const Side side : Triangulation::Sides(t)) {
                const NodeIndex from = triangulation.From(side);
                // `passable` may be shorter than the list of vertices; those beyond its end count
                // as not passable.
                near = near || (from < passable.size() && passable[from]);
            }
            // The result can be ignored, because a triangle that finds no path simply stays a
            // triangle.
            if (near) augmenter.Pair(t);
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
