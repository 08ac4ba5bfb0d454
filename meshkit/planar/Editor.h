#pragma once

#include <vector>

#include "meshkit/planar/Edits.h"

namespace Korva::MeshKit::Planar {

/// Tries edits on a mesh: makes one, smooths its nodes, and keeps it or takes it back.
/// Nothing is committed, so that a caller can take back a whole chain of edits.
class Editor {
public:
    /// A change must lower the total by this much to be worth making.
    static constexpr double kLeastGain = 0.01;

    /// With `quads` false, no edit makes a quad.
    Editor(FaceMesh& mesh, bool quads);

    FaceMesh& Mesh() { return m_mesh; }

    /// What a triangle costs beyond its shape.
    double TrianglePrice() const { return m_trianglePrice; }
    void SetTrianglePrice(double price) { m_trianglePrice = price; }
    /// The cost of a face, and of the mesh, with the price of triangles.
    double Price(FaceIndex face) const;
    double Total() const;

    /// Replaces the face by an edit that lowers the total, if one is found.
    bool Improve(FaceIndex face);

    /// Replaces a triangle by an edit that removes a triangle or moves this one towards `goal`, if
    /// one is found that leaves the total below `limit`.
    bool Advance(FaceIndex triangle, Vec goal, double limit);

    /// Smooths the nodes of the faces from `first` on. They may be left invalid.
    void RelaxFacesFrom(FaceIndex first, int sweeps);

private:
    template <class Accept>
    void Rank(FaceIndex face, double worstEstimate, Accept accept);
    bool ApplyBest(std::size_t trials, double limit);
    void Apply(const Edit& edit);

    FaceMesh& m_mesh;
    bool m_quads;
    double m_trianglePrice = 0;
    /// Counts down as corners are smoothed. At zero, no more edits are tried.
    std::ptrdiff_t m_effortLeft;
    std::vector<Edit> m_edits;
    /// The estimate of each edit worth trying and its index, the most promising first.
    std::vector<std::pair<double, std::size_t>> m_ranking;
    std::vector<NodeIndex> m_loose;
};

}  // namespace Korva::MeshKit::Planar
