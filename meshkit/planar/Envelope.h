#pragma once

#include <vector>

#include "meshkit/planar/Triangulation.h"

namespace Korva::MeshKit::Planar {

/// A bound on the size that rises with the distance from a point.
struct Cone {
    Vec apex;
    double height = HUGE_VAL;
    double slope = 0;
    /// The radius within which it does not rise.
    double plateau = 0;
    /// Whether the elements that it governs should lie in rings round its apex.
    bool isFocus = false;

    double At(Vec point) const {
        return height + slope * std::max(0.0, Length(point - apex) - plateau);
    }
};

/// The lowest of many cones over a triangulation. Each vertex keeps the one that is lowest there,
/// and learns of others only from its neighbours, so that no cone reaches across a void.
class Envelope {
public:
    explicit Envelope(std::size_t vertexCount) : m_cones(1), m_lowest(vertexCount) {}

    /// Offers a new cone to the vertex at `position`.
    void Add(const Cone& cone, NodeIndex vertex, Vec position);

    const Cone& Lowest(NodeIndex vertex) const { return m_cones[m_lowest[vertex]]; }
    /// The height at `point` of the cone that the vertex keeps.
    double At(NodeIndex vertex, Vec point) const { return Lowest(vertex).At(point); }

    /// Gives the point last inserted the lowest cone of its neighbours.
    void Extend(const Triangulation& mesh);
    /// Passes cones from neighbour to neighbour for a few sweeps.
    void Spread(const Triangulation& mesh);

private:
    bool Offer(NodeIndex from, NodeIndex to, Vec position);

    std::vector<Cone> m_cones;
    std::vector<std::size_t> m_lowest;
};

}  // namespace Korva::MeshKit::Planar
