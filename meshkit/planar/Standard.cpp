/*
 * Measures a mesh and holds it against fixed figures. The constructor takes the range of the
 * finite sizes from the graph, which decides both how many triangles are let through and whether
 * the element count is judged. `Measure` gathers the raw sums in one pass over the elements;
 * `Judge` turns them into weighted penalties, while `IsAtLeastAsGood` compares two parts figure by
 * figure without those limits. The graph is held by reference and so must outlive the object.
 */
#include "meshkit/planar/Standard.h"

namespace Korva::MeshKit::Planar {
namespace {

// Each figure is a little stricter than the promise in docs/meshing-kit.md.
constexpr double kTriangleShare = 0.045;
constexpr double kGradedTriangleShare = 0.09;
constexpr double kMeanQuality = 0.953;
constexpr double kWorstQuality = 0.52;
/// Of 21 degrees.
constexpr double kLeastTriangleSine = 0.358;
constexpr double kCountError = 0.24;

/// Sizes are graded if they vary by this factor, and even if by less than this one.
constexpr double kGradedRatio = 4;
constexpr double kEvenRatio = 1.01;

/// A miss of the worst element or of the count weighs less than one of a share or a mean. Missing
/// a figure at all counts as missing it by `kAnyMiss` more.
constexpr double kWorstWeight = 0.2;
constexpr double kCountWeight = 0.05;
constexpr double kAnyMiss = 0.2;

// The result jumps at the limit: an excess of 0 costs nothing, while one of 0.01 at full weight
// costs 0.21.
double Miss(double excess, double weight = 1) {
    return excess > 0 ? weight * (kAnyMiss + excess) : 0;
}

struct Figures {
    double area = 0;
    double quads = 0;
    double qualitySum = 0;
    double worstQuality = 1;
    double leastTriangleSine = 1;
};

Figures Measure(const EdgeGraph& graph, const MeshPart& part) {
    Figures figures;
    for (const Face& face : part.elements) {
        const std::size_t count = CornerCount(face);
        double quality = 1;
        for (std::size_t k = 0; k < count; ++k) {
            const NodeIndex next = face[(k + 1) % count];
            const NodeIndex previous = face[(k + count - 1) % count];
            const Vec ahead = part.Position(graph, next) - part.Position(graph, face[k]);
            const Vec behind = part.Position(graph, previous) - part.Position(graph, face[k]);
            const double sine = Cross(Unit(ahead), Unit(behind));
            // The cross products at the corners add up to four times the area of a quad and six
            // times that of a triangle. A unit square gives 4 * 1 / 4 = 1.
            figures.area += Cross(ahead, behind) / (count == 4 ? 4 : 6);
            quality = std::min(quality, sine);
            double& least = count == 4 ? figures.worstQuality : figures.leastTriangleSine;
            // An angle between two segments is fixed by the outline, so it cannot count as the
            // worst. It still lowers the quality that goes into the mean.
            if (sine < least && !(graph.Find(face[k], next) && graph.Find(face[k], previous))) {
                least = sine;
            }
        }
        if (count == 3) continue;
        ++figures.quads;
        figures.qualitySum += quality;
    }
    return figures;
}

}  // namespace

Standard::Standard(const EdgeGraph& graph, bool quads) : m_graph(graph), m_quads(quads) {
    for (const EdgeGraph::Vertex& vertex : graph.vertices) {
        // Without any finite size the range stays empty, with a largest size of 0, which turns off
        // the count in `Judge`.
        if (!std::isfinite(vertex.size)) continue;
        m_smallestSize = std::min(m_smallestSize, vertex.size);
        m_largestSize = std::max(m_largestSize, vertex.size);
    }
}

double Standard::TriangleShare() const {
    return m_largestSize >= kGradedRatio * m_smallestSize ? kGradedTriangleShare : kTriangleShare;
}

double Standard::MeanQuality() {
    return kMeanQuality;
}

bool Standard::IsAtLeastAsGood(const MeshPart& first, const MeshPart& second) const {
    const Figures a = Measure(m_graph, first);
    const Figures b = Measure(m_graph, second);
    const auto share = [](const Figures& figures, const MeshPart& part) {
        return figures.quads / static_cast<double>(part.elements.size());
    };
    const auto mean = [](const Figures& figures) {
        return figures.quads > 0 ? figures.qualitySum / figures.quads : 1;
    };
    return share(a, first) >= share(b, second) && mean(a) >= mean(b) &&
           a.worstQuality >= b.worstQuality && a.leastTriangleSine >= b.leastTriangleSine;
}

Shortfall Standard::Judge(const MeshPart& part) const {
    const Figures figures = Measure(m_graph, part);
    const auto elements = static_cast<double>(part.elements.size());
    Shortfall shortfall;
    shortfall.worstElement = Miss(kLeastTriangleSine - figures.leastTriangleSine, kWorstWeight) +
                             Miss(kWorstQuality - figures.worstQuality, kWorstWeight);
    if (m_quads) shortfall.overall += Miss(1 - figures.quads / elements - TriangleShare());
    if (figures.quads > 0)
        shortfall.overall += Miss(kMeanQuality - figures.qualitySum / figures.quads);
    if (m_largestSize > 0 && m_largestSize < kEvenRatio * m_smallestSize) {
        // A square of the wanted size holds one quad or two triangles. An area of 100 at size 2
        // calls for 25 quads; 33 are an error of 0.32, which is 0.08 too much and costs 0.05 *
        // 0.28 = 0.014.
        const double expected = (m_quads ? 1 : 2) * figures.area / (m_largestSize * m_largestSize);
        const double error = std::min(std::abs(elements / expected - 1), 1.0);
        shortfall.count = Miss(error - kCountError, kCountWeight);
    }
    return shortfall;
}

}  // namespace Korva::MeshKit::Planar
