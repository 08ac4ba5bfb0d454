#pragma once

#include <vector>

#include "meshkit/planar/EdgeGraph.h"

namespace Korva::MeshKit::Planar {

/// The size that the outline alone would give a point: its sizes, weighted by closeness.
class OutlineBlend {
public:
    /// `sizes` has one for each vertex. The graph must have an outline.
    OutlineBlend(const EdgeGraph& graph, const std::vector<double>& sizes);

    double At(Vec point) const;

private:
    /// Stands for a stretch of the outline.
    struct Sample {
        Vec position;
        double size;
        double length;
    };

    std::vector<Sample> m_samples;
};

}  // namespace Korva::MeshKit::Planar
