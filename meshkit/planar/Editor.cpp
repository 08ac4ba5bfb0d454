#include "meshkit/planar/Editor.h"

#include "meshkit/planar/Smoothing.h"

namespace Korva::MeshKit::Planar {
namespace {

/// How many edits are tried on a fair face, and how many more for each unit of its cost.
constexpr int kTrials = 3;
constexpr int kTrialsPerCost = 6;
constexpr int kMostTrials = 30;
constexpr int kTrialSweeps = 2;
/// An edit is tried if its estimate is below this share of the face's cost, or the face is bad.
constexpr double kHopefulShare = 0.5;
constexpr double kBadCost = 1;

/// The like for a step of a triangle, which must also gain this many sizes on its goal.
constexpr int kStepTrials = 2;
constexpr double kWorstStepEstimate = 1;
constexpr double kLeastStep = 0.2;

/// The effort allowed, for each face and beyond that. Ordinary regions need a small part of it; it
/// keeps the time in proportion where the input forces bad elements everywhere.
constexpr int kEffortPerFace = 300;
constexpr int kSpareEffort = 100'000;

bool IsTriangle(const Face& face) {
    return CornerCount(face) == 3;
}

/// The centre of the one triangle that the edit adds; nothing if it adds more or none.
std::optional<Vec> NewTriangleCentre(const FaceMesh& mesh, const Edit& edit) {
    if (std::count_if(edit.added.begin(), edit.added.end(), IsTriangle) != 1) return std::nullopt;
    const Face& triangle = *std::find_if(edit.added.begin(), edit.added.end(), IsTriangle);
    Vec sum;
    for (std::size_t k = 0; k < 3; ++k) {
        sum += triangle[k] == edit.placed ? edit.position : mesh.Position(triangle[k]);
    }
    return (1.0 / 3) * sum;
}

}  // namespace

Editor::Editor(FaceMesh& mesh, bool quads)
    : m_mesh(mesh),
      m_quads(quads),
      m_effortLeft(kSpareEffort + std::ptrdiff_t{kEffortPerFace} * mesh.FaceSlots()) {}

double Editor::Price(FaceIndex face) const {
    return m_mesh.Cost(face) + (m_mesh.IsTriangle(face) ? m_trianglePrice : 0);
}

double Editor::Total() const {
    return m_mesh.TotalCost() + m_trianglePrice * static_cast<double>(m_mesh.TriangleCount());
}

template <class Accept>
void Editor::Rank(FaceIndex face, double worstEstimate, Accept accept) {
    m_edits.clear();
    m_ranking.clear();
    if (m_effortLeft > 0) ListEdits(m_mesh, face, m_edits);
    for (std::size_t i = 0; i < m_edits.size(); ++i) {
        const int triangleGain = m_edits[i].TriangleGain(m_mesh);
        if (!accept(m_edits[i], triangleGain)) continue;
        const double estimate =
            EstimateCostChange(m_mesh, m_edits[i]) + triangleGain * m_trianglePrice;
        if (estimate <= worstEstimate) m_ranking.emplace_back(estimate, i);
    }
    std::sort(m_ranking.begin(), m_ranking.end());
}

bool Editor::Improve(FaceIndex face) {
    const double cost = m_mesh.Cost(face);
    Rank(face, cost > kBadCost ? HUGE_VAL : kHopefulShare * cost, [&](const Edit& edit, int) {
        return m_quads || std::all_of(edit.added.begin(), edit.added.end(), IsTriangle);
    });
    const double trials = std::min<double>(kMostTrials, kTrials + kTrialsPerCost * cost);
    return ApplyBest(static_cast<std::size_t>(trials), Total() - kLeastGain);
}

bool Editor::Advance(FaceIndex triangle, Vec goal, double limit) {
    const double distance = Length(m_mesh.Centre(triangle) - goal) -
                            kLeastStep * m_mesh.Size(m_mesh.Nodes(triangle)[0]);
    Rank(triangle, kWorstStepEstimate, [&](const Edit& edit, int triangleGain) {
        if (triangleGain != 0) return triangleGain < 0;
        const std::optional<Vec> centre = NewTriangleCentre(m_mesh, edit);
        return centre && Length(*centre - goal) < distance;
    });
    return ApplyBest(kStepTrials, limit);
}

// Keeps the first edit that lowers the total, or else the best that leaves it below the limit.
bool Editor::ApplyBest(std::size_t trials, double limit) {
    const FaceMesh::Checkpoint start = m_mesh.Save();
    const double total = Total();
    const Edit* best = nullptr;
    trials = std::min(trials, m_ranking.size());
    for (std::size_t i = 0; i < trials; ++i) {
        const Edit& edit = m_edits[m_ranking[i].second];
        Apply(edit);
        if (m_mesh.IsValid() && Total() < limit) {
            if (i + 1 == trials || Total() < total - kLeastGain) return true;
            best = &edit;
            limit = Total();
        }
        m_mesh.Restore(start);
    }
    if (best == nullptr) return false;

    // Restoring reorders the faces round a node, so the smoothing may round differently this time.
    Apply(*best);
    if (m_mesh.IsValid()) return true;
    m_mesh.Restore(start);
    return false;
}

void Editor::Apply(const Edit& edit) {
    if (edit.placed == m_mesh.NodeCount()) {
        m_mesh.AddNode(edit.position, edit.size);
    } else if (edit.placed != kNoNode) {
        m_mesh.MoveNode(edit.placed, edit.position);
    }
    for (const FaceIndex face : edit.removed) {
        m_mesh.RemoveFace(face);
    }
    const FaceIndex first = m_mesh.FaceSlots();
    for (const Face& face : edit.added) {
        m_mesh.AddFace(face);
    }
    RelaxFacesFrom(first, kTrialSweeps);
}

void Editor::RelaxFacesFrom(FaceIndex first, int sweeps) {
    m_loose.clear();
    for (FaceIndex face = first; face < m_mesh.FaceSlots(); ++face) {
        if (!m_mesh.Exists(face)) continue;
        m_mesh.ForEachCornerOf(face, [&](Corner corner) {
            const NodeIndex node = m_mesh.NodeAt(corner);
            if (m_mesh.IsFree(node) &&
                std::find(m_loose.begin(), m_loose.end(), node) == m_loose.end()) {
                m_loose.push_back(node);
            }
        });
    }
    for (int sweep = 0; sweep < sweeps; ++sweep) {
        for (const NodeIndex node : m_loose) {
            m_mesh.MoveNode(node, m_mesh.Position(node) + SmoothingStep(m_mesh, node));
            m_effortLeft -= m_mesh.FacesAt(node);
        }
    }
    m_mesh.UpdateCosts();
}

}  // namespace Korva::MeshKit::Planar
