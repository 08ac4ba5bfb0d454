/*
 * Each vertex holds an index into one shared list of cones, and neighbours pass on the index where
 * their cone is lower at the receiving vertex. Index 0 is the default cone of infinite height,
 * which stands until a lower one arrives.
 */
#include "meshkit/planar/Envelope.h"

namespace Korva::MeshKit::Planar {

void Envelope::Add(const Cone& cone, NodeIndex vertex, Vec position) {
    if (cone.At(position) >= At(vertex, position)) return;
    m_lowest[vertex] = m_cones.size();
    m_cones.push_back(cone);
}

void Envelope::Extend(const Triangulation& mesh) {
    const auto vertex = static_cast<NodeIndex>(m_lowest.size());
    // The new entry's index must be that of the point just inserted, so call this once after each
    // insertion.
    m_lowest.push_back(0);
    for (const Side side : mesh.SidesRoundLastPoint()) {
        Offer(mesh.From(side), vertex, mesh.Points()[vertex]);
    }
}

void Envelope::Spread(const Triangulation& mesh) {
    constexpr int kMostSweeps = 4;
    bool changed = true;
    for (int sweep = 0; sweep < kMostSweeps && changed; ++sweep) {
        changed = false;
        mesh.ForEachInsideSide(
            [&](Side side) { changed |= Offer(mesh.From(side), mesh.To(side), mesh.End(side)); });
    }
}

bool Envelope::Offer(NodeIndex from, NodeIndex to, Vec position) {
    if (m_lowest[from] == m_lowest[to] || At(from, position) >= At(to, position)) return false;
    m_lowest[to] = m_lowest[from];
    return true;
}

}  // namespace Korva::MeshKit::Planar
