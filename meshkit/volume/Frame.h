#pragma once

#include <array>

#include "meshkit/volume/Geometry.h"

namespace Korva::MeshKit::Volume {

/// The cosine above which two directions count as one: about a degree.
inline constexpr double kParallelCosine = 0.9998;

/// Right-handed axes at right angles, each with its own unit of length.
struct Frame {
    std::array<Vec, 3> axes;
    Vec units{1, 1, 1};

    Vec ToLocal(const Vec& p) const {
        return {Dot(p, axes[0]) / units.x, Dot(p, axes[1]) / units.y, Dot(p, axes[2]) / units.z};
    }
    Vec ToGlobal(const Vec& p) const {
        return axes[0] * (p.x * units.x) + axes[1] * (p.y * units.y) + axes[2] * (p.z * units.z);
    }
    Nodes ToLocal(Nodes nodes) const {
        for (Vec& node : nodes) {
            node = ToLocal(node);
        }
        return nodes;
    }
    Nodes ToGlobal(Nodes nodes) const {
        for (Vec& node : nodes) {
            node = ToGlobal(node);
        }
        return nodes;
    }
    bool IsStretched() const { return units.x != units.y || units.y != units.z; }
};

/// Axes along the body's main flat sides, in units that make its faces about 1 across.
Frame FitFrame(const Nodes& nodes, const Faces& faces);

}  // namespace Korva::MeshKit::Volume
