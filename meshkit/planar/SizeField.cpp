#include "meshkit/planar/SizeField.h"

#include <deque>
#include <limits>

namespace Korva::MeshKit::Planar {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
/// Sizes stay between these, in tolerances and in extents of the outline.
constexpr double kSmallestSize = 50;
constexpr double kLargestSize = 4;
/// Segments cannot be divided, so the size beside one stays between these multiples of its length.
constexpr double kLeastPerLength = 0.7;
constexpr double kMostPerLength = 1.2;
/// How fast the size may fall away from a long segment.
constexpr double kDecline = 0.5;
/// The size stays as it is for this many sizes from a segment, to keep its first row regular.
constexpr double kPlateau = 0.5;
/// An isolated node is the focus of the vertices that it makes finer than this share of the blend.
constexpr double kFineShare = 0.7;
/// The largest circumradius of a background triangle, in sizes: where they are even, and elsewhere.
constexpr double kEvenRadius = 1.6;
constexpr double kGradedRadius = 0.9;

/// The size that the outline alone would give: its sizes, weighted by closeness.
class OutlineBlend {
public:
    OutlineBlend(const EdgeGraph& graph, const std::vector<double>& wanted) {
        std::vector<Sample> all;
        for (const EdgeGraph::Segment& segment : graph.segments) {
            if (!segment.outline) continue;
            const auto [a, b] = segment.ends;
            const Vec start = graph.vertices[a].position;
            const Vec end = graph.vertices[b].position;
            all.push_back({Midpoint(start, end), (wanted[a] + wanted[b]) / 2, Length(end - start)});
        }
        const auto differs = [&](const Sample& sample) { return sample.size != all[0].size; };
        const bool even = std::none_of(all.begin(), all.end(), differs);
        const std::size_t stride = even ? all.size() : all.size() / kMaxSamples + 1;
        for (std::size_t i = 0; i < all.size(); i += stride) {
            m_samples.push_back(all[i]);
            m_samples.back().length *= static_cast<double>(stride);
        }
    }

    double At(Vec point) const {
        if (m_samples.size() == 1) return m_samples[0].size;
        double sum = 0;
        double weights = 0;
        for (const Sample& sample : m_samples) {
            const double squared =
                SquaredLength(point - sample.position) + sample.length * sample.length / 4;
            const double weight = sample.length / (squared * std::sqrt(squared));
            sum += weight * sample.size;
            weights += weight;
        }
        return sum / weights;
    }

private:
    static constexpr std::size_t kMaxSamples = 100;

    struct Sample {
        Vec position;
        double size;
        double length;
    };

    std::vector<Sample> m_samples;
};

/// A bound on the size that changes with the distance from a point.
struct Cone {
    Vec apex;
    double height = kInfinity;
    double slope = 0;
    /// The radius of its flat top.
    double plateau = 0;
    /// The isolated node at its apex, if any.
    NodeIndex focus = kNoNode;

    double At(Vec point) const {
        return height + slope * std::max(0.0, Length(point - apex) - plateau);
    }
};

/// The lowest of many cones. Each vertex keeps the one that is lowest there.
class Envelope {
public:
    explicit Envelope(std::size_t vertexCount) : m_cones(1), m_lowest(vertexCount) {}

    void Add(const Cone& cone, NodeIndex vertex, Vec position) {
        if (cone.At(position) >= At(vertex, position)) return;
        m_lowest[vertex] = m_cones.size();
        m_cones.push_back(cone);
    }

    const Cone& Lowest(NodeIndex vertex) const { return m_cones[m_lowest[vertex]]; }

    /// The height at `point` of the cone that the vertex keeps.
    double At(NodeIndex vertex, Vec point) const { return Lowest(vertex).At(point); }

    /// Gives the point last inserted the lowest cone of its neighbours.
    void Extend(const Triangulation& mesh) {
        m_lowest.push_back(0);
        const auto vertex = static_cast<NodeIndex>(m_lowest.size() - 1);
        for (const Side side : mesh.SidesRoundLastPoint()) {
            Offer(mesh.From(side), vertex, mesh.Points()[vertex]);
        }
    }

    /// Passes cones from neighbour to neighbour. Steep ones die out within a few sweeps.
    void Spread(const Triangulation& mesh) {
        constexpr int kMaxSweeps = 4;
        bool changed = true;
        for (int sweep = 0; sweep < kMaxSweeps && changed; ++sweep) {
            changed = false;
            mesh.ForEachInsideSide([&](Side side) {
                changed |= Offer(mesh.From(side), mesh.To(side), mesh.End(side));
            });
        }
    }

private:
    bool Offer(NodeIndex from, NodeIndex to, Vec position) {
        if (m_lowest[from] == m_lowest[to] || At(from, position) >= At(to, position)) return false;
        m_lowest[to] = m_lowest[from];
        return true;
    }

    std::vector<Cone> m_cones;
    std::vector<std::size_t> m_lowest;
};

/// The lengths of the segments that meet at a vertex.
struct SegmentLengths {
    double shortest = kInfinity;
    double longest = 0;

    bool IsIsolated() const { return longest == 0; }
};

std::vector<SegmentLengths> MeasureSegments(const EdgeGraph& graph) {
    std::vector<SegmentLengths> lengths(graph.vertices.size());
    for (const EdgeGraph::Segment& segment : graph.segments) {
        const auto [a, b] = segment.ends;
        const double length = Length(graph.vertices[a].position - graph.vertices[b].position);
        for (const NodeIndex end : segment.ends) {
            lengths[end] = {std::min(lengths[end].shortest, length),
                            std::max(lengths[end].longest, length)};
        }
    }
    return lengths;
}

/// The sizes that the vertices ask for, as far as they can be had.
std::vector<double> WantedSizes(const EdgeGraph& graph,
                                const std::vector<SegmentLengths>& lengths) {
    std::vector<double> wanted;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        double size = graph.vertices[i].size;
        if (!lengths[i].IsIsolated()) {
            size = size == kInfinity ? lengths[i].longest
                                     : std::max(size, kLeastPerLength * lengths[i].shortest);
        }
        wanted.push_back(std::max(std::min(size, kLargestSize), kSmallestSize * graph.tolerance));
    }
    return wanted;
}

Vec Circumcentre(Vec a, Vec b, Vec c) {
    const Vec u = b - a;
    const Vec v = c - a;
    return a + (0.5 / Cross(u, v)) * Perpendicular(SquaredLength(v) * u - SquaredLength(u) * v);
}

class SizeFieldBuilder {
public:
    SizeFieldBuilder(const EdgeGraph& graph, const Triangulation& triangulation,
                     const Recipe& recipe)
        : m_mesh(triangulation),
          m_lengths(MeasureSegments(graph)),
          m_wanted(WantedSizes(graph, m_lengths)),
          m_blend(graph, m_wanted),
          m_ceiling(triangulation.Points().size()),
          m_negatedFloor(triangulation.Points().size()) {
        AddCones(recipe);
    }

    SizeField Build() && {
        CheckElementCount();
        m_ceiling.Spread(m_mesh);
        m_negatedFloor.Spread(m_mesh);
        Refine();
        m_ceiling.Spread(m_mesh);

        std::vector<double> sizes;
        std::vector<NodeIndex> foci;
        for (NodeIndex vertex = 0; vertex < m_mesh.Points().size(); ++vertex) {
            const Vec point = m_mesh.Points()[vertex];
            const double blend = m_blend.At(point);
            const double ceiling = m_ceiling.At(vertex, point);
            sizes.push_back(std::max(std::min(blend, ceiling), -m_negatedFloor.At(vertex, point)));
            foci.push_back(ceiling < kFineShare * blend ? m_ceiling.Lowest(vertex).focus : kNoNode);
        }
        return {std::move(m_mesh), std::move(sizes), std::move(foci)};
    }

private:
    void AddCones(const Recipe& recipe) {
        m_mesh.ForEachInsideSide([&](Side side) {
            const NodeIndex vertex = m_mesh.From(side);
            const Vec position = m_mesh.Start(side);
            if (m_lengths[vertex].IsIsolated()) {
                const double size = m_wanted[vertex];
                const double growth = recipe.rosette.Growth();
                m_ceiling.Add({position, size, growth, size / growth, vertex}, vertex, position);
                return;
            }
            const double size =
                std::min(m_wanted[vertex], kMostPerLength * m_lengths[vertex].longest);
            m_ceiling.Add({position, size, recipe.growth, kPlateau * size}, vertex, position);
            if (!m_mesh.IsConstrained(side)) return;

            const double length = Length(m_mesh.End(side) - position);
            const Cone floor{Midpoint(position, m_mesh.End(side)), -kLeastPerLength * length,
                             kDecline, length / 4};
            m_negatedFloor.Add(floor, vertex, position);
            m_negatedFloor.Add(floor, m_mesh.To(side), m_mesh.End(side));
        });
    }

    void CheckElementCount() const {
        double count = 0;
        for (TriangleIndex t = 0; t < m_mesh.TriangleCount(); ++t) {
            if (!m_mesh.IsInside(t)) continue;
            const double size = m_blend.At(m_mesh.Centroid(t));
            count += m_mesh.Area(t) / (size * size);
        }
        if (count > kMaxElements) throw TooManyElements();
    }

    /// The largest circumradius that a triangle may have, judged at `point`.
    double AllowedRadius(TriangleIndex t, Vec point) const {
        double ceiling = kInfinity;
        double floor = 0;
        for (const Side side : Triangulation::Sides(t)) {
            ceiling = std::min(ceiling, m_ceiling.At(m_mesh.From(side), point));
            floor = std::max(floor, -m_negatedFloor.At(m_mesh.From(side), point));
        }
        return std::max(kGradedRadius * floor,
                        std::min(kEvenRadius * m_blend.At(point), kGradedRadius * ceiling));
    }

    /// Delaunay refinement: a triangle that is too large gets a point at its circumcentre.
    void Refine() {
        std::deque<TriangleIndex> pending;
        for (TriangleIndex t = 0; t < m_mesh.TriangleCount(); ++t) {
            if (m_mesh.IsInside(t)) pending.push_back(t);
        }
        for (; !pending.empty(); pending.pop_front()) {
            const TriangleIndex t = pending.front();
            const Vec corner = m_mesh.Start(3 * t);
            const Vec centre =
                Circumcentre(corner, m_mesh.Start(3 * t + 1), m_mesh.Start(3 * t + 2));
            const double radius = Length(centre - corner);
            if (!(radius < kLargestSize && radius > AllowedRadius(t, m_mesh.Centroid(t)))) continue;
            const TriangleIndex holder = m_mesh.Reach(centre, t);
            if (holder == kNone || !IsClearOfCorners(centre, holder, radius / 2)) continue;
            if (!m_mesh.Insert(centre, holder)) continue;

            m_ceiling.Extend(m_mesh);
            m_negatedFloor.Extend(m_mesh);
            for (const Side side : m_mesh.SidesRoundLastPoint()) {
                pending.push_back(side / 3);
            }
        }
    }

    bool IsClearOfCorners(Vec point, TriangleIndex t, double distance) const {
        const auto sides = Triangulation::Sides(t);
        return std::all_of(sides.begin(), sides.end(), [&](Side side) {
            return SquaredLength(m_mesh.Start(side) - point) > distance * distance;
        });
    }

    Triangulation m_mesh;
    std::vector<SegmentLengths> m_lengths;
    std::vector<double> m_wanted;
    OutlineBlend m_blend;
    Envelope m_ceiling;
    Envelope m_negatedFloor;
};

}  // namespace

SizeField BuildSizeField(const EdgeGraph& graph, const Triangulation& triangulation,
                         const Recipe& recipe) {
    return SizeFieldBuilder(graph, triangulation, recipe).Build();
}

}  // namespace Korva::MeshKit::Planar
