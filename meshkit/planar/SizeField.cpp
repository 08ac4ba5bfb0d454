#include "meshkit/planar/SizeField.h"

#include <deque>
#include <limits>
#include <set>

#include <boost/pending/disjoint_sets.hpp>

#include "meshkit/planar/Envelope.h"
#include "meshkit/planar/OutlineBlend.h"

namespace Korva::MeshKit::Planar {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
/// Sizes stay between these, in tolerances and in extents of the outline.
constexpr double kSmallestSize = 12;
constexpr double kLargestSize = 4;

/// Segments cannot be divided, so the size beside one stays between these multiples of its length.
constexpr double kLeastPerLength = 0.7;
constexpr double kMostPerLength = 1.2;
/// How fast the size may fall away from a long segment.
constexpr double kDecline = 1.2;
/// The size stays as it is for this many sizes from a segment, to keep its first row regular.
constexpr double kPlateau = 0.5;
/// Nobody asked for the fineness that short segments force, so it is left this much faster.
constexpr double kShortSegmentHaste = 1.8;

/// An island with a radius of fewer sizes than this is graded in rings, like an isolated node.
constexpr double kSmallIsland = 4;
/// Rings are laid if the island's size is below the first share of the outline's, until their own
/// has reached the second.
constexpr double kRingsFromShare = 0.5;
constexpr double kRingsUpToShare = 0.7;

/// A footprint that lies within this many sizes of its centre is passed by the rows, if nothing
/// else comes nearer to its centre than the second.
constexpr double kPassableRadius = 0.5;
constexpr double kFootprintClearance = 2;
/// The largest circumradius of a background triangle, in sizes: where they are even, and elsewhere.
constexpr double kEvenRadius = 1.6;
constexpr double kGradedRadius = 0.9;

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

/// Vertices that segments connect, such as a void, or one isolated node.
struct Island {
    Vec centre;
    double radius = 0;
    double vertexCount = 0;
};

/// The island of each vertex.
std::vector<Island> FindIslands(const EdgeGraph& graph) {
    const auto count = static_cast<NodeIndex>(graph.vertices.size());
    boost::disjoint_sets_with_storage<> groups(count);
    for (const EdgeGraph::Segment& segment : graph.segments) {
        groups.union_set(segment.ends[0], segment.ends[1]);
    }
    std::vector<Island> islands(count);
    for (NodeIndex vertex = 0; vertex < count; ++vertex) {
        Island& island = islands[groups.find_set(vertex)];
        island.centre +=
            (1 / ++island.vertexCount) * (graph.vertices[vertex].position - island.centre);
    }
    for (NodeIndex vertex = 0; vertex < count; ++vertex) {
        Island& island = islands[groups.find_set(vertex)];
        island.radius =
            std::max(island.radius, Length(graph.vertices[vertex].position - island.centre));
    }
    for (NodeIndex vertex = 0; vertex < count; ++vertex) {
        islands[vertex] = islands[groups.find_set(vertex)];
    }
    return islands;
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
                     const Recipe& recipe, bool passFootprints)
        : m_mesh(triangulation),
          m_smallestSize(kSmallestSize * graph.tolerance),
          m_lengths(MeasureSegments(graph)),
          m_wanted(WantedSizes(graph, m_lengths)),
          m_blend(graph, m_wanted),
          m_ceiling(triangulation.Points().size()),
          m_negatedFloor(triangulation.Points().size()) {
        AddCones(graph, recipe, passFootprints);
    }

    SizeField Build(std::size_t mostSquares) && {
        if (CountSquares() > static_cast<double>(mostSquares)) throw TooManyElements();
        m_ceiling.Spread(m_mesh);
        m_negatedFloor.Spread(m_mesh);
        Refine();
        m_ceiling.Spread(m_mesh);

        std::vector<double> sizes;
        std::vector<std::optional<Vec>> foci;
        for (NodeIndex vertex = 0; vertex < m_mesh.Points().size(); ++vertex) {
            const Vec point = m_mesh.Points()[vertex];
            const double blend = m_blend.At(point);
            const double ceiling = m_ceiling.At(vertex, point);
            sizes.push_back(std::max(std::min(blend, ceiling), -m_negatedFloor.At(vertex, point)));
            const Cone& cone = m_ceiling.Lowest(vertex);
            const bool inRings = cone.isFocus && cone.height < kRingsFromShare * blend &&
                                 ceiling < kRingsUpToShare * blend;
            foci.push_back(inRings ? std::optional(cone.apex) : std::nullopt);
        }
        return {std::move(m_mesh), std::move(sizes), std::move(foci), std::move(m_passable)};
    }

private:
    void AddCones(const EdgeGraph& graph, const Recipe& recipe, bool passFootprints) {
        const std::vector<Island> islands = FindIslands(graph);
        m_passable.assign(graph.vertices.size(), false);
        if (passFootprints) FindPassableFootprints(graph, islands);
        m_mesh.ForEachInsideSide([&](Side side) {
            const NodeIndex vertex = m_mesh.From(side);
            const Vec start = m_mesh.Start(side);
            m_ceiling.Add(CeilingAt(vertex, islands[vertex], recipe), vertex, start);
            if (!m_mesh.IsConstrained(side)) return;

            const Vec end = m_mesh.End(side);
            const double length = Length(end - start);
            const Cone floor{Midpoint(start, end), -kLeastPerLength * length, kDecline, length / 4};
            m_negatedFloor.Add(floor, vertex, start);
            m_negatedFloor.Add(floor, m_mesh.To(side), end);
        });
    }

    /// Small footprints that nothing else comes near. The triangles round a vertex hold no
    /// segment, so what lies beyond the sides that face it is at least as far away.
    void FindPassableFootprints(const EdgeGraph& graph, const std::vector<Island>& islands) {
        for (NodeIndex vertex = 0; vertex < graph.vertices.size(); ++vertex) {
            m_passable[vertex] = graph.vertices[vertex].footprint &&
                                 islands[vertex].radius < kPassableRadius * m_wanted[vertex];
        }
        const auto sameIsland = [&](NodeIndex a, NodeIndex b) {
            return a < islands.size() && b < islands.size() &&
                   islands[a].centre.x == islands[b].centre.x &&
                   islands[a].centre.y == islands[b].centre.y;
        };
        // By the centre, which all the vertices of an island share.
        std::set<std::pair<double, double>> crowded;
        m_mesh.ForEachInsideSide([&](Side side) {
            const NodeIndex vertex = m_mesh.From(side);
            if (vertex >= m_passable.size() || !m_passable[vertex]) return;
            const Vec centre = islands[vertex].centre;
            const double clearance = kFootprintClearance * m_wanted[vertex];
            const auto isNear = [&](Vec a, Vec b) {
                return SquaredDistanceToSegment(centre, a, b) < clearance * clearance;
            };
            const Side facing = Triangulation::Next(side);
            const bool startsOut = !sameIsland(vertex, m_mesh.From(facing));
            const bool endsOut = !sameIsland(vertex, m_mesh.To(facing));
            const Vec start = m_mesh.Start(facing);
            const Vec end = m_mesh.End(facing);
            if ((startsOut && endsOut && isNear(start, end)) ||
                (startsOut && isNear(start, start)) || (endsOut && isNear(end, end))) {
                crowded.emplace(centre.x, centre.y);
            }
        });
        for (NodeIndex vertex = 0; vertex < m_passable.size(); ++vertex) {
            const Vec centre = islands[vertex].centre;
            if (crowded.contains({centre.x, centre.y})) m_passable[vertex] = false;
        }
    }

    Cone CeilingAt(NodeIndex vertex, const Island& island, const Recipe& recipe) const {
        const Vec position = m_mesh.Points()[vertex];
        const double size = m_wanted[vertex];
        // The rows pass a small footprint, and take no finer size from its short edges.
        if (vertex < m_passable.size() && m_passable[vertex])
            return {position, size, recipe.growth, kPlateau * size};
        const double forced = std::max(kMostPerLength * m_lengths[vertex].longest, m_smallestSize);
        if (!m_lengths[vertex].IsIsolated() && forced < size) {
            return {position, forced, kShortSegmentHaste * recipe.growth, kPlateau * forced};
        }
        if (island.radius < kSmallIsland * size) {
            // Rings of squares have a size in proportion to their radius.
            const double core = std::max(size / recipe.rosette.Growth(), island.radius + size);
            return {island.centre, size, size / core, core, true};
        }
        return {position, size, recipe.growth, kPlateau * size};
    }

    double CountSquares() const {
        double count = 0;
        for (TriangleIndex t = 0; t < m_mesh.TriangleCount(); ++t) {
            if (!m_mesh.IsInside(t)) continue;
            const double size = m_blend.At(m_mesh.Centroid(t));
            count += m_mesh.Area(t) / (size * size);
        }
        return count;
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
    std::vector<bool> m_passable;
    double m_smallestSize;
    std::vector<SegmentLengths> m_lengths;
    std::vector<double> m_wanted;
    OutlineBlend m_blend;
    /// The size is the blend, kept below the ceiling and then above the floor.
    Envelope m_ceiling;
    Envelope m_negatedFloor;
};

}  // namespace

SizeField BuildSizeField(const EdgeGraph& graph, const Triangulation& triangulation,
                         const Recipe& recipe, std::size_t mostSquares, bool passFootprints) {
    return SizeFieldBuilder(graph, triangulation, recipe, passFootprints).Build(mostSquares);
}

}  // namespace Korva::MeshKit::Planar
