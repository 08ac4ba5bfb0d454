#include "meshkit/planar/Rosette.h"

namespace Korva::MeshKit::Planar {
namespace {

/// The radius of the circle that stands for a square of half-width one.
constexpr double kCircleRadius = 1.15;
/// How far the rim of the core is rounded from a square to a circle.
constexpr double kCoreRoundness = 0.5;
/// The depth of a ring's elements over their width.
constexpr double kRingDepth = 0.9;

}  // namespace

std::vector<Vec> Rosette::Layer(int layer) const {
    const int steps = std::min(layer, coreLayers);
    const int ring = layer - steps;
    const double scale = steps * std::exp(kRingDepth * Growth() * ring);
    const double roundness = ring == 0 ? kCoreRoundness * std::pow(scale / coreLayers, 2)
                                       : 1 - std::pow(1 - kCoreRoundness, 2 * ring + 1);
    std::vector<Vec> nodes;
    for (int step = -steps; step < steps; ++step) {
        const double along = static_cast<double>(step) / steps;
        const double angle = along * std::numbers::pi / 4;
        const Vec onCircle = kCircleRadius * Vec{std::cos(angle), std::sin(angle)};
        const Vec node = scale * ((1 - roundness) * Vec{1, along} + roundness * onCircle);
        nodes.insert(nodes.end(), {node, Perpendicular(node), -1 * node, -1 * Perpendicular(node)});
    }
    return nodes;
}

}  // namespace Korva::MeshKit::Planar
