#pragma once

#include "meshkit/planar/MeshPart.h"

namespace Korva::MeshKit::Planar {

/// How far a mesh misses each kind of figure: zero if not at all.
struct Shortfall {
    /// The share of quads and their mean quality.
    double overall = 0;
    /// The worst quad and the sharpest triangle.
    double worstElement = 0;
    double count = 0;

    double Total() const { return overall + worstElement + count; }
};

/// The figures that a mesh of a region should reach: its share of quads, their mean and worst
/// quality, the smallest angle of its triangles and, where one size is asked for, its element
/// count.
class Standard {
public:
    Standard(const EdgeGraph& graph, bool quads);

    bool WantsQuads() const { return m_quads; }
    /// The largest share of triangles among quads.
    double TriangleShare() const;
    /// The least mean quality of the quads.
    static double MeanQuality();

    /// An angle between two segments is not held against the mesh.
    Shortfall Judge(const MeshPart& part) const;
    /// Whether the first has as large a share of quads as the second, as good a mean and worst
    /// quad, and as wide a sharpest triangle.
    bool IsAtLeastAsGood(const MeshPart& first, const MeshPart& second) const;

private:
    const EdgeGraph& m_graph;
    bool m_quads;
    /// The range of the sizes asked for.
    double m_smallestSize = HUGE_VAL;
    double m_largestSize = 0;
};

}  // namespace Korva::MeshKit::Planar
