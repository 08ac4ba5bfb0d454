#pragma once

#include "meshkit/planar/MeshPart.h"

namespace Korva::MeshKit::Planar {

/// The figures that a mesh of a region should reach: its share of quads, their mean and worst
/// quality, the smallest angle of its triangles and, where one size is asked for, its element
/// count.
class Standard {
public:
    Standard(const EdgeGraph& graph, bool quads);

    /// The largest share of triangles among quads.
    double TriangleShare() const;

    /// Zero for a mesh that reaches every figure; otherwise the larger, the more it misses.
    /// An angle between two segments is not held against it.
    double Shortfall(const MeshPart& part) const;

private:
    const EdgeGraph& m_graph;
    bool m_quads;
    /// The range of the sizes asked for.
    double m_smallestSize = HUGE_VAL;
    double m_largestSize = 0;
};

}  // namespace Korva::MeshKit::Planar
