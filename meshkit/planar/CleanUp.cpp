#include "meshkit/planar/CleanUp.h"

#include "meshkit/planar/Edits.h"
#include "meshkit/planar/Smoothing.h"

namespace Korva::MeshKit::Planar {
namespace {

/// Faces that cost less are left alone by smoothing, and by edits.
constexpr double kFairCost = 0.006;
constexpr double kPoorCost = 0.2;
constexpr double kPoorTriangleCost = 0.12;
constexpr int kSweeps = 4;
constexpr int kFinalSweeps = 8;

/// What a triangle costs beyond its shape at first, and the factor on that in each further round.
constexpr double kTrianglePrice = 0.25;
constexpr double kPriceRise = 1.6;
constexpr int kLeastRounds = 2;
constexpr int kMostRounds = 6;

/// The number of a face's most promising edits that are tried.
constexpr int kTrials = 3;
constexpr int kTrialSweeps = 2;
constexpr double kLeastGain = 0.01;
constexpr double kHope = 0.5;
constexpr double kHopeless = 3;
/// Triangles this many faces apart are brought together.
constexpr int kReach = 4;
constexpr int kStepTrials = 2;
constexpr double kStepHope = 1;

class Improver {
public:
    Improver(FaceMesh& mesh, bool quads) : m_mesh(mesh), m_quads(quads) {}

    void SetTrianglePrice(double price) { m_trianglePrice = price; }

    /// Tries edits on each poor face, and on the poor faces that those edits make.
    void ImproveFaces(double poorCost) {
        for (FaceIndex face = 0; face < m_mesh.FaceSlots(); ++face) {
            if (!m_mesh.Exists(face) || Price(face) < poorCost || IsSettled(face)) continue;
            if (!Improve(face)) Settle(face);
            m_mesh.Commit();
        }
    }

    /// Leads triangles to each other, nearest first, where the quads that they leave are worth it.
    void CancelTriangles() {
        for (int reach = 2; reach <= kReach; ++reach) {
            const FaceIndex count = m_mesh.FaceSlots();
            for (FaceIndex face = 0; face < count; ++face) {
                if (m_mesh.Exists(face) && m_mesh.IsTriangle(face)) Cancel(face, reach);
                m_mesh.Commit();
            }
        }
    }

private:
    struct Candidate {
        double estimate;
        std::size_t edit;

        bool operator<(const Candidate& other) const {
            return std::pair(estimate, edit) < std::pair(other.estimate, other.edit);
        }
    };

    double Price(FaceIndex face) const {
        return m_mesh.Cost(face) + (m_mesh.IsTriangle(face) ? m_trianglePrice : 0);
    }

    double Total() const {
        return m_mesh.TotalCost() + m_trianglePrice * static_cast<double>(m_mesh.TriangleCount());
    }

    bool IsSettled(FaceIndex face) const {
        return face < m_settledAt.size() && Price(face) < 1.2 * m_settledAt[face];
    }

    void Settle(FaceIndex face) {
        m_settledAt.resize(m_mesh.FaceSlots());
        m_settledAt[face] = static_cast<float>(Price(face));
    }

    /// Makes the edit and smooths its nodes. The faces may be left invalid.
    void Apply(const Edit& edit) {
        if (edit.placed == m_mesh.NodeCount()) {
            m_mesh.AddNode(edit.position, edit.size);
        } else if (edit.placed != kNoNode) {
            m_mesh.MoveNode(edit.placed, edit.position);
        }
        for (const FaceIndex face : edit.removed) {
            m_mesh.RemoveFace(face);
        }
        m_loose.clear();
        if (edit.placed != kNoNode) m_loose.push_back(edit.placed);
        for (const Face& face : edit.added) {
            m_mesh.AddFace(face);
            for (const NodeIndex node : face) {
                if (node != kNoNode && m_mesh.IsFree(node) &&
                    std::find(m_loose.begin(), m_loose.end(), node) == m_loose.end()) {
                    m_loose.push_back(node);
                }
            }
        }
        for (int sweep = 0; sweep < kTrialSweeps; ++sweep) {
            Relax();
        }
        m_mesh.UpdateCosts();
    }

    void Relax() {
        for (const NodeIndex node : m_loose) {
            m_mesh.MoveNode(node, m_mesh.Position(node) + SmoothingStep(m_mesh, node));
        }
    }

    /// Lists the face's edits that `accept` takes, the most promising first.
    template <class Accept>
    void Rank(FaceIndex face, Accept accept) {
        m_edits.clear();
        m_candidates.clear();
        ListEdits(m_mesh, face, m_edits);
        for (std::size_t i = 0; i < m_edits.size(); ++i) {
            const Edit& edit = m_edits[i];
            const int gain = edit.TriangleGain(m_mesh);
            if (!accept(edit, gain)) continue;
            m_candidates.push_back({EstimateCostChange(m_mesh, edit) + gain * m_trianglePrice, i});
        }
        std::sort(m_candidates.begin(), m_candidates.end());
    }

    /// Makes the best of the first `trials` candidates, if that leaves the total below `limit`.
    bool ApplyBest(std::size_t trials, double worstEstimate, double limit) {
        const FaceMesh::Checkpoint start = m_mesh.Save();
        const double total = Total();
        const Edit* best = nullptr;
        trials = std::min(trials, m_candidates.size());
        while (trials > 0 && m_candidates[trials - 1].estimate > worstEstimate) {
            --trials;
        }
        for (std::size_t i = 0; i < trials; ++i) {
            const Edit& edit = m_edits[m_candidates[i].edit];
            Apply(edit);
            if (Total() < limit) {
                if (i + 1 == trials || Total() < total - kLeastGain) return true;
                best = &edit;
                limit = Total();
            }
            m_mesh.Restore(start);
        }
        if (best == nullptr) return false;
        Apply(*best);
        return true;
    }

    bool Improve(FaceIndex face) {
        Rank(face, [&](const Edit& edit, int) {
            return m_quads ||
                   std::all_of(edit.added.begin(), edit.added.end(),
                               [](const Face& added) { return CornerCount(added) == 3; });
        });
        const double cost = m_mesh.Cost(face);
        const auto trials = static_cast<std::size_t>(kTrials * (1 + 2 * std::min(cost, 5.0)));
        return ApplyBest(trials, kHope * cost + (cost > 1 ? kHopeless : 0), Total() - kLeastGain);
    }

    /// The faces from `from` to the nearest other triangle, without `from`. Empty if there is none
    /// within reach.
    std::vector<FaceIndex> PathToTriangle(FaceIndex from, int reach) {
        m_search.assign(1, {from, 0, 0});
        for (std::size_t i = 0; i < m_search.size(); ++i) {
            const Visit visit = m_search[i];
            if (i > 0 && m_mesh.IsTriangle(visit.face)) {
                std::vector<FaceIndex> path;
                for (std::size_t k = i; k > 0; k = m_search[k].parent) {
                    path.push_back(m_search[k].face);
                }
                return path;
            }
            if (visit.depth == reach) continue;
            m_mesh.ForEachCornerOf(visit.face, [&](Corner side) {
                const Corner twin = m_mesh.Twin(side);
                const auto same = [&](const Visit& seen) { return seen.face == twin / 4; };
                if (twin != kNone && std::none_of(m_search.rbegin(), m_search.rend(), same)) {
                    m_search.push_back({twin / 4, i, visit.depth + 1});
                }
            });
        }
        return {};
    }

    Vec Centre(const Edit& edit, const Face& triangle) const {
        Vec sum;
        for (std::size_t k = 0; k < 3; ++k) {
            sum += triangle[k] == edit.placed ? edit.position : m_mesh.Position(triangle[k]);
        }
        return (1.0 / 3) * sum;
    }

    void Cancel(FaceIndex triangle, int reach) {
        const std::vector<FaceIndex> path = PathToTriangle(triangle, reach);
        if (static_cast<int>(path.size()) != reach) return;
        const FaceIndex partner = path.front();

        const FaceMesh::Checkpoint start = m_mesh.Save();
        const FaceIndex firstNew = m_mesh.FaceSlots();
        const double total = Total();
        bool cancelled = false;
        for (int step = 0; step < reach + 2 && !cancelled && m_mesh.Exists(partner); ++step) {
            const Vec goal = m_mesh.Centre(partner);
            const double distance = Length(m_mesh.Centre(triangle) - goal) -
                                    0.2 * m_mesh.Size(m_mesh.Nodes(triangle)[0]);
            Rank(triangle, [&](const Edit& edit, int gain) {
                if (gain != 0) return gain < 0;
                const auto isTriangle = [](const Face& face) { return CornerCount(face) == 3; };
                return std::count_if(edit.added.begin(), edit.added.end(), isTriangle) == 1 &&
                       Length(Centre(edit, *std::find_if(edit.added.begin(), edit.added.end(),
                                                         isTriangle)) -
                              goal) < distance;
            });
            const std::size_t triangles = m_mesh.TriangleCount();
            if (!ApplyBest(kStepTrials, kStepHope, total + 2 * m_trianglePrice + kStepHope)) break;
            cancelled = m_mesh.TriangleCount() < triangles;
            for (triangle = m_mesh.FaceSlots() - 1; !cancelled && !m_mesh.IsTriangle(triangle);
                 --triangle) {
            }
        }
        if (cancelled && Total() >= total - kLeastGain) Polish(firstNew);
        if (!cancelled || Total() >= total - kLeastGain) m_mesh.Restore(start);
    }

    void Polish(FaceIndex firstNew) {
        m_loose.clear();
        for (FaceIndex face = firstNew; face < m_mesh.FaceSlots(); ++face) {
            if (!m_mesh.Exists(face)) continue;
            m_mesh.ForEachCornerOf(face, [&](Corner corner) {
                const NodeIndex node = m_mesh.NodeAt(corner);
                if (m_mesh.IsFree(node) &&
                    std::find(m_loose.begin(), m_loose.end(), node) == m_loose.end())
                    m_loose.push_back(node);
            });
        }
        Relax();
        m_mesh.UpdateCosts();
        const FaceIndex count = m_mesh.FaceSlots();
        for (FaceIndex face = firstNew; face < count; ++face) {
            if (m_mesh.Exists(face) && Price(face) > 2 * kPoorCost) Improve(face);
        }
    }

    struct Visit {
        FaceIndex face;
        std::size_t parent;
        int depth;
    };

    FaceMesh& m_mesh;
    bool m_quads;
    double m_trianglePrice = 0;
    std::vector<float> m_settledAt;
    std::vector<Edit> m_edits;
    std::vector<Candidate> m_candidates;
    std::vector<NodeIndex> m_loose;
    std::vector<Visit> m_search;
};

}  // namespace

void CleanUpQuads(FaceMesh& mesh, double tolerance, double triangleShare) {
    Improver improver(mesh, true);
    double price = kTrianglePrice;
    for (int round = 0; round < kMostRounds; ++round, price *= kPriceRise) {
        const auto faces = static_cast<double>(mesh.TriangleCount() + mesh.QuadCount());
        if (round >= kLeastRounds &&
            static_cast<double>(mesh.TriangleCount()) <= triangleShare * faces)
            break;
        improver.SetTrianglePrice(price);
        Smooth(mesh, tolerance, kFairCost, kSweeps);
        improver.ImproveFaces(kPoorCost);
        improver.CancelTriangles();
    }
    Smooth(mesh, tolerance, kFairCost, kSweeps);
    improver.ImproveFaces(kPoorCost);
    Smooth(mesh, tolerance, kFairCost, kFinalSweeps);
}

void CleanUpTriangles(FaceMesh& mesh, double tolerance) {
    Improver improver(mesh, false);
    for (int round = 0; round < kLeastRounds; ++round) {
        Smooth(mesh, tolerance, kPoorTriangleCost, kSweeps);
        improver.ImproveFaces(2 * kPoorTriangleCost);
    }
}

}  // namespace Korva::MeshKit::Planar
