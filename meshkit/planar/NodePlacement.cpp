#include "meshkit/planar/NodePlacement.h"

#include <numbers>

#include "meshkit/planar/DirectionField.h"

namespace Korva::MeshKit::Planar {
namespace {

constexpr double kRightAngle = std::numbers::pi / 2;
/// New nodes keep this far from a segment: in sizes, and in lengths of the segment.
constexpr double kSegmentClearance = 0.55;
constexpr double kLongSegmentClearance = 0.3;
/// An isolated node takes the place of the one node of a passing row that is this near, in sizes.
constexpr double kIsolatedClearance = 0.51;
/// A rosette ends before a layer that would be this much coarser, or finer, than the field.
constexpr double kCoarsestLayer = 1.1;
constexpr double kFinestLayer = 0.7;
/// The nodes of a rosette make do with this share of the usual room.
constexpr double kRosetteRoom = 0.7;

class Placer {
public:
    Placer(const EdgeGraph& graph, const SizeField& field, const std::vector<Vec>& crosses,
           const Recipe& recipe)
        : m_graph(graph),
          m_mesh(field.background),
          m_sizes(field.sizes),
          m_crosses(crosses),
          m_foci(field.foci),
          m_recipe(recipe),
          m_firstNodeIn(m_mesh.TriangleCount(), kNone),
          m_lastSearchOf(m_mesh.TriangleCount()),
          m_passive(graph.vertices.size()) {}

    std::vector<PlacedNode> Run() && {
        StartAtIsolatedNodes();
        StartAtSegments();
        std::vector<PlacedNode> placed;
        for (std::size_t i = 0; i < m_nodes.size(); ++i) {
            const Site site = m_nodes[i].site;
            if (m_nodes[i].proposes) ProposeNeighbours(site);
            placed.push_back({site.position, site.size});
        }
        return placed;
    }

private:
    /// A point with the fields' values there.
    struct Site {
        Vec position;
        TriangleIndex triangle;
        double size;
        Vec direction;
    };

    struct Node {
        Site site;
        std::uint32_t nextInTriangle;
        bool proposes = true;
    };

    std::optional<Site> Sample(Vec point, TriangleIndex near) const {
        const TriangleIndex triangle = m_mesh.Reach(point, near);
        if (triangle == kNone) return std::nullopt;
        double weights = 0;
        double size = 0;
        Vec cross;
        for (const Side side : Triangulation::Sides(triangle)) {
            const double weight = TwiceArea(point, m_mesh.Start(side), m_mesh.End(side));
            const NodeIndex apex = m_mesh.From(Triangulation::Previous(side));
            weights += weight;
            size += weight * m_sizes[apex];
            cross += weight * m_crosses[apex];
        }
        if (!(weights > 0)) return std::nullopt;
        return Site{point, triangle, size / weights, DirectionOfCross((1 / weights) * cross)};
    }

    /// For each triangle, the direction of a segment that is the fewest triangles away.
    std::vector<Vec> NearestSegmentDirections() const {
        std::vector<Vec> directions(m_mesh.TriangleCount());
        std::vector<TriangleIndex> reached;
        const auto reach = [&](TriangleIndex triangle, Vec direction) {
            if (SquaredLength(directions[triangle]) > 0) return;
            directions[triangle] = direction;
            reached.push_back(triangle);
        };
        m_mesh.ForEachInsideSide([&](Side side) {
            if (m_mesh.IsConstrained(side))
                reach(side / 3, Unit(m_mesh.End(side) - m_mesh.Start(side)));
        });
        for (std::size_t i = 0; i < reached.size(); ++i) {
            for (const Side side : Triangulation::Sides(reached[i])) {
                if (!m_mesh.IsConstrained(side))
                    reach(m_mesh.Twin(side) / 3, directions[reached[i]]);
            }
        }
        return directions;
    }

    void StartAtIsolatedNodes() {
        std::vector<bool> done(m_graph.vertices.size());
        for (const EdgeGraph::Segment& segment : m_graph.segments) {
            done[segment.ends[0]] = done[segment.ends[1]] = true;
        }
        std::vector<Vec> axes;
        m_mesh.ForEachInsideSide([&](Side side) {
            const NodeIndex vertex = m_mesh.From(side);
            if (vertex >= done.size() || done[vertex]) return;
            done[vertex] = true;
            m_passive[vertex] = m_foci[vertex] != vertex;
            if (m_passive[vertex]) return;
            if (axes.empty()) axes = NearestSegmentDirections();
            PlaceRosette({m_mesh.Start(side), side / 3, m_sizes[vertex], axes[side / 3]});
        });
    }

    /// Places whole layers for as long as they suit the field. Rows go on from the last of them.
    void PlaceRosette(const Site& centre) {
        std::size_t lastLayer = m_nodes.size();
        for (int layer = 1;; ++layer) {
            const std::vector<Site> sites = FitLayer(centre, layer);
            if (sites.empty()) {
                if (layer == 1) ProposeNeighbours(centre);
                return;
            }
            for (; lastLayer < m_nodes.size(); ++lastLayer) {
                m_nodes[lastLayer].proposes = false;
            }
            for (const Site& site : sites) {
                Place(site);
            }
        }
    }

    /// Empty unless every node of the layer has room and the right size.
    std::vector<Site> FitLayer(const Site& centre, int layer) {
        std::vector<Site> sites;
        for (const Vec offset : m_recipe.rosette.Layer(layer)) {
            auto site = Sample(centre.position + centre.size * Rotated(offset, centre.direction),
                               centre.triangle);
            const double size =
                centre.size * std::max(1.0, m_recipe.rosette.Growth() * Length(offset));
            if (!site || size > kCoarsestLayer * site->size || size < kFinestLayer * site->size)
                return {};
            if (layer <= m_recipe.rosette.coreLayers) site->direction = centre.direction;
            Site probe = *site;
            probe.size *= kRosetteRoom;
            if (!HasRoom(probe)) return {};
            sites.push_back(*site);
        }
        return sites;
    }

    /// Follows each chain of segments, with the region on its left.
    void StartAtSegments() {
        std::vector<bool> done(3 * m_mesh.TriangleCount());
        m_mesh.ForEachInsideSide([&](Side side) {
            while (m_mesh.IsConstrained(side) && !done[side]) {
                done[side] = true;
                Side next = Triangulation::Next(side);
                while (!m_mesh.IsConstrained(next)) {
                    next = Triangulation::Next(m_mesh.Twin(next));
                }
                ProposeAtCorner(side, next);
                side = next;
            }
        });
    }

    /// Divides the angle between two segments into as many right angles as fit best.
    void ProposeAtCorner(Side in, Side out) {
        const Vec corner = m_mesh.Start(out);
        const Vec ahead = Unit(m_mesh.End(out) - corner);
        const Vec behind = Unit(m_mesh.Start(in) - corner);
        const double angle =
            std::numbers::pi + std::atan2(-Cross(ahead, behind), -Dot(ahead, behind));
        const int parts =
            m_mesh.Twin(in) == out ? 4 : static_cast<int>(std::lround(angle / kRightAngle));
        const double size = m_sizes[m_mesh.From(out)];
        for (int part = 1; part < parts; ++part) {
            const double turn = part * (parts == 4 && angle < 1 ? kRightAngle : angle / parts);
            const Vec direction = Rotated(ahead, {std::cos(turn), std::sin(turn)});
            Side spoke = out;
            while (Triangulation::Previous(spoke) != in &&
                   Cross(direction, m_mesh.Start(Triangulation::Previous(spoke)) - corner) < 0) {
                spoke = m_mesh.Twin(Triangulation::Previous(spoke));
            }
            const auto halfway = Sample(corner + size / 2 * direction, spoke / 3);
            if (halfway) Propose(corner + halfway->size * direction, halfway->triangle);
        }
    }

    void ProposeNeighbours(const Site& site) {
        Vec direction = site.direction;
        for (int i = 0; i < 4; ++i, direction = Perpendicular(direction)) {
            // The fields halfway give a step that follows curved and graded rows closely.
            const auto halfway = Sample(site.position + site.size / 2 * direction, site.triangle);
            if (!halfway) continue;
            Vec along = halfway->direction;
            if (std::abs(Cross(along, direction)) > std::abs(Dot(along, direction))) {
                along = Perpendicular(along);
            }
            const double step = std::copysign(halfway->size, Dot(along, direction));
            Propose(site.position + step * along, halfway->triangle);
        }
    }

    void Propose(Vec point, TriangleIndex near) {
        const auto site = Sample(point, near);
        if (site && HasRoom(*site)) Place(*site);
    }

    void Place(const Site& site) {
        if (m_nodes.size() >= kMaxElements) throw TooManyElements();
        m_nodes.push_back({site, m_firstNodeIn[site.triangle]});
        m_firstNodeIn[site.triangle] = static_cast<std::uint32_t>(m_nodes.size() - 1);
    }

    /// Searches the triangles round the site for anything within a square along its cross.
    bool HasRoom(const Site& site) {
        const auto isWithin = [&](Vec point, double sizes) {
            const Vec offset = point - site.position;
            return std::max(std::abs(Dot(offset, site.direction)),
                            std::abs(Cross(offset, site.direction))) < sizes * site.size;
        };
        m_search.assign(1, site.triangle);
        m_lastSearchOf[site.triangle] = ++m_searchCount;
        for (std::size_t i = 0; i < m_search.size(); ++i) {
            const TriangleIndex triangle = m_search[i];
            for (auto node = m_firstNodeIn[triangle]; node != kNone;
                 node = m_nodes[node].nextInTriangle) {
                if (isWithin(m_nodes[node].site.position, m_recipe.spacing)) return false;
            }
            for (const Side side : Triangulation::Sides(triangle)) {
                const NodeIndex vertex = m_mesh.From(side);
                const Vec start = m_mesh.Start(side);
                const Vec end = m_mesh.End(side);
                if (vertex < m_passive.size() &&
                    isWithin(start, m_passive[vertex] ? kIsolatedClearance : m_recipe.spacing)) {
                    return false;
                }
                const TriangleIndex neighbour = m_mesh.Twin(side) / 3;
                if (m_mesh.IsConstrained(side)) {
                    const double clearance = std::max(kSegmentClearance * site.size,
                                                      kLongSegmentClearance * Length(end - start));
                    if (SquaredDistanceToSegment(site.position, start, end) < clearance * clearance)
                        return false;
                } else if (m_lastSearchOf[neighbour] != m_searchCount &&
                           SquaredDistanceToSegment(site.position, start, end) <
                               site.size * site.size) {
                    m_lastSearchOf[neighbour] = m_searchCount;
                    m_search.push_back(neighbour);
                }
            }
        }
        return true;
    }

    const EdgeGraph& m_graph;
    const Triangulation& m_mesh;
    const std::vector<double>& m_sizes;
    const std::vector<Vec>& m_crosses;
    const std::vector<NodeIndex>& m_foci;
    const Recipe& m_recipe;
    std::vector<Node> m_nodes;
    std::vector<std::uint32_t> m_firstNodeIn;
    std::vector<std::uint32_t> m_lastSearchOf;
    std::uint32_t m_searchCount = 0;
    std::vector<TriangleIndex> m_search;
    /// The isolated nodes that start no rows.
    std::vector<bool> m_passive;
};

/// The place of a point along a curve that fills the frame.
std::uint64_t MortonKey(Vec point) {
    const auto spread = [](double coordinate) {
        auto bits = static_cast<std::uint64_t>((coordinate + 2) * (1 << 26));
        bits = (bits | bits << 16) & 0x0000FFFF0000FFFF;
        bits = (bits | bits << 8) & 0x00FF00FF00FF00FF;
        bits = (bits | bits << 4) & 0x0F0F0F0F0F0F0F0F;
        bits = (bits | bits << 2) & 0x3333333333333333;
        return (bits | bits << 1) & 0x5555555555555555;
    };
    return spread(point.x) | spread(point.y) << 1;
}

}  // namespace

std::vector<PlacedNode> PlaceNodes(const EdgeGraph& graph, const SizeField& field,
                                   const std::vector<Vec>& crosses, const Recipe& recipe) {
    return Placer(graph, field, crosses, recipe).Run();
}

void InsertNodes(const std::vector<PlacedNode>& nodes, Triangulation& triangulation,
                 std::vector<double>& sizes) {
    std::vector<std::pair<std::uint64_t, std::size_t>> order;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        order.emplace_back(MortonKey(nodes[i].position), i);
    }
    std::sort(order.begin(), order.end());

    // Thin samples go first, so that each insertion changes few triangles; and each round follows
    // the curve, so that each walk is short.
    constexpr std::size_t kThinning = 8;
    std::size_t stride = 1;
    while (stride * kThinning < order.size()) {
        stride *= kThinning;
    }
    TriangleIndex last = 0;
    for (; stride > 0; stride /= kThinning) {
        for (std::size_t rank = stride; rank <= order.size(); rank += stride) {
            if (rank % (stride * kThinning) == 0 && stride * kThinning < order.size()) continue;
            const PlacedNode& node = nodes[order[rank - 1].second];
            const TriangleIndex holder = triangulation.Locate(node.position, last);
            if (holder == kNone || !triangulation.IsInside(holder)) continue;
            if (triangulation.Insert(node.position, holder)) sizes.push_back(node.size);
            last = holder;
        }
    }
}

}  // namespace Korva::MeshKit::Planar
