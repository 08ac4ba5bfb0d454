/*
 * Estimates a size anywhere from the outline's segments, each reduced to a midpoint, a mean size
 * and a length. The constructor gathers and thins these samples; a query then averages their
 * sizes, weighted by length and closeness.
 */
#include "meshkit/planar/OutlineBlend.h"

namespace Korva::MeshKit::Planar {
namespace {

/// A longer outline is thinned out, since every point asks every sample.
constexpr std::size_t kMostSamples = 100;

}  // namespace

OutlineBlend::OutlineBlend(const EdgeGraph& graph, const std::vector<double>& sizes) {
    std::vector<Sample> all;
    for (const EdgeGraph::Segment& segment : graph.segments) {
        if (!segment.outline) continue;
        const auto [a, b] = segment.ends;
        const Vec start = graph.vertices[a].position;
        const Vec end = graph.vertices[b].position;
        all.push_back({Midpoint(start, end), (sizes[a] + sizes[b]) / 2, Length(end - start)});
    }
    const auto differs = [&](const Sample& sample) { return sample.size != all[0].size; };
    const bool even = std::none_of(all.begin(), all.end(), differs);
    // An outline of one size needs a single sample, which makes every query constant. Otherwise
    // 250 segments give a stride of 3 and 84 samples.
    const std::size_t stride = even ? all.size() : all.size() / kMostSamples + 1;
    for (std::size_t i = 0; i < all.size(); i += stride) {
        m_samples.push_back(all[i]);
        // Each sample also carries the weight of the segments skipped after it.
        m_samples.back().length *= static_cast<double>(stride);
    }
}

double OutlineBlend::At(Vec point) const {
    if (m_samples.size() == 1) return m_samples[0].size;
    double sum = 0;
    double weights = 0;
    for (const Sample& sample : m_samples) {
        // The inverse cube lets the nearest stretch decide alone close to the outline.
        const double squared =
            SquaredLength(point - sample.position) + sample.length * sample.length / 4;
        // The quarter of the squared length added above keeps this finite at the midpoint itself:
        // a length of 2 gives 2 / 1 there.
        const double weight = sample.length / (squared * std::sqrt(squared));
        sum += weight * sample.size;
        weights += weight;
    }
    return sum / weights;
}

}  // namespace Korva::MeshKit::Planar
