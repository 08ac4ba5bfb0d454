#pragma once

#include <optional>
#include <vector>

#include "meshkit/planar/SizeField.h"

namespace Korva::MeshKit::Planar {

/// A point of the region, with the fields' values there.
struct Site {
    Vec position;
    /// The background triangle that holds it.
    TriangleIndex triangle;
    double size;
    /// One of the four directions of the cross.
    Vec direction;
};

/// The nodes placed so far. They are filed under the triangles of the background, so that a search
/// adapts to the local size and never looks through a segment.
class NodeCloud {
public:
    /// New nodes keep `spacing` sizes from each other.
    NodeCloud(const EdgeGraph& graph, const SizeField& field, const std::vector<Vec>& crosses,
              double spacing);

    /// Nothing if a segment lies between the point and the triangle `near`.
    std::optional<Site> Sample(Vec point, TriangleIndex near) const;

    /// Whether no node lies in a square round the site along its cross, and no segment is too near.
    bool HasRoom(const Site& site);
    void Add(const Site& site);

    /// Lets rows pass an isolated vertex, which then takes the place of just one of their nodes.
    void LetRowsPass(NodeIndex vertex);

    const std::vector<Site>& Sites() const { return m_sites; }
    std::vector<Site> TakeSites() && { return std::move(m_sites); }

private:
    bool IsCrowdedIn(TriangleIndex triangle, const Site& site) const;

    const Triangulation& m_mesh;
    const std::vector<double>& m_sizes;
    const std::vector<Vec>& m_crosses;
    double m_spacing;
    /// The distance in sizes to keep from each vertex of the graph.
    std::vector<double> m_vertexSpacings;

    std::vector<Site> m_sites;
    /// The sites in each triangle form a list.
    std::vector<std::uint32_t> m_firstSiteIn;
    std::vector<std::uint32_t> m_nextSite;
    std::vector<TriangleIndex> m_search;
};

}  // namespace Korva::MeshKit::Planar
