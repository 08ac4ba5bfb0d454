#include "meshkit/planar/NodePlacement.h"

#include <numbers>

namespace Korva::MeshKit::Planar {
namespace {

constexpr double kRightAngle = std::numbers::pi / 2;
/// A rosette ends before a layer that would be this much coarser, or finer, than the field.
constexpr double kCoarsestLayer = 1.25;
constexpr double kFinestLayer = 0.7;
/// The nodes of a rosette make do with this share of the usual room.
constexpr double kRosetteRoom = 0.7;

/// Of the four directions of a cross, the one closest to `wanted`.
Vec Closest(Vec direction, Vec wanted) {
    if (std::abs(Cross(direction, wanted)) > std::abs(Dot(direction, wanted))) {
        direction = Perpendicular(direction);
    }
    return Dot(direction, wanted) < 0 ? -1 * direction : direction;
}

/// For each triangle, the direction of a segment that is the fewest triangles away.
std::vector<Vec> NearestSegmentDirections(const Triangulation& mesh) {
    std::vector<Vec> directions(mesh.TriangleCount());
    std::vector<TriangleIndex> reached;
    const auto reach = [&](TriangleIndex triangle, Vec direction) {
        if (SquaredLength(directions[triangle]) > 0) return;
        directions[triangle] = direction;
        reached.push_back(triangle);
    };
    mesh.ForEachInsideSide([&](Side side) {
        if (mesh.IsConstrained(side)) reach(side / 3, Unit(mesh.End(side) - mesh.Start(side)));
    });
    for (std::size_t i = 0; i < reached.size(); ++i) {
        for (const Side side : Triangulation::Sides(reached[i])) {
            if (!mesh.IsConstrained(side)) reach(mesh.Twin(side) / 3, directions[reached[i]]);
        }
    }
    return directions;
}

class Placer {
public:
    Placer(const EdgeGraph& graph, const SizeField& field, const std::vector<Vec>& crosses,
           const Recipe& recipe)
        : m_graph(graph),
          m_field(field),
          m_mesh(field.background),
          m_rosette(recipe.rosette),
          m_cloud(graph, field, crosses, recipe.spacing) {}

    std::vector<Site> Run() && {
        StartAtIsolatedNodes();
        const std::size_t firstOfRows = m_cloud.Sites().size();
        StartAtSegments();
        for (const Site& site : m_rosetteRims) {
            ProposeNeighbours(site, 4);
        }
        // A node of a row looks away from the one that proposed it, and need not look back.
        for (std::size_t i = firstOfRows; i < m_cloud.Sites().size(); ++i) {
            ProposeNeighbours(m_cloud.Sites()[i], 3);
        }
        return std::move(m_cloud).TakeSites();
    }

private:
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
            if (m_field.foci[vertex]) {
                if (axes.empty()) axes = NearestSegmentDirections(m_mesh);
                PlaceRosette({m_mesh.Start(side), side / 3, m_field.sizes[vertex], axes[side / 3]});
            } else {
                m_cloud.LetRowsPass(vertex);
            }
        });
    }

    /// Places whole layers for as long as they suit the field. Rows go on from the last of them.
    void PlaceRosette(const Site& centre) {
        std::vector<Site> rim{centre};
        for (int layer = 1;; ++layer) {
            std::vector<Site> sites = FitLayer(centre, layer);
            if (sites.empty()) break;
            for (const Site& site : sites) {
                m_cloud.Add(site);
            }
            rim = std::move(sites);
        }
        m_rosetteRims.insert(m_rosetteRims.end(), rim.begin(), rim.end());
    }

    /// Empty unless every node of the layer has room and the right size.
    std::vector<Site> FitLayer(const Site& centre, int layer) {
        std::vector<Site> sites;
        for (const Vec offset : m_rosette.Layer(layer)) {
            const Vec position = centre.position + centre.size * Rotated(offset, centre.direction);
            const double size = centre.size * std::max(1.0, m_rosette.Growth() * Length(offset));
            std::optional<Site> site = m_cloud.Sample(position, centre.triangle);
            if (!site || size > kCoarsestLayer * site->size || size < kFinestLayer * site->size)
                return {};
            if (layer <= m_rosette.coreLayers) site->direction = centre.direction;
            if (!m_cloud.HasRoom(
                    {position, site->triangle, kRosetteRoom * site->size, site->direction}))
                return {};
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
                const Side next = m_mesh.NextConstrained(side);
                if (!IsPassable(m_mesh.From(next))) ProposeAtCorner(side, next);
                side = next;
            }
        });
    }

    bool IsPassable(NodeIndex vertex) const {
        return vertex < m_field.passable.size() && m_field.passable[vertex];
    }

    /// Divides the angle between two segments into as many right angles as fit best.
    void ProposeAtCorner(Side in, Side out) {
        const Vec corner = m_mesh.Start(out);
        const Vec ahead = Unit(m_mesh.End(out) - corner);
        const Vec arriving = corner - m_mesh.Start(in);
        const bool freeEnd = m_mesh.Twin(in) == out;
        const double bend =
            freeEnd ? -2 * kRightAngle : std::atan2(Cross(arriving, ahead), Dot(arriving, ahead));
        const double angle = 2 * kRightAngle - bend;
        const auto parts = static_cast<int>(std::lround(angle / kRightAngle));
        const double size = m_field.sizes[m_mesh.From(out)];

        Side spoke = out;
        for (int part = 1; part < parts; ++part) {
            const double turn = part * angle / parts;
            const Vec direction = Rotated(ahead, {std::cos(turn), std::sin(turn)});
            // Turn about the corner to the triangle that the direction points into.
            for (Side back = Triangulation::Previous(spoke);
                 back != in && Cross(direction, m_mesh.Start(back) - corner) < 0;
                 back = Triangulation::Previous(spoke)) {
                spoke = m_mesh.Twin(back);
            }
            const auto halfway = m_cloud.Sample(corner + size / 2 * direction, spoke / 3);
            if (halfway) Propose(corner, direction, *halfway);
        }
    }

    /// Proposes to the right, ahead, to the left and, with a `count` of four, behind. The site is
    /// a copy, since the cloud grows meanwhile.
    void ProposeNeighbours(Site site, int count) {
        Vec direction = -1 * Perpendicular(site.direction);
        for (int i = 0; i < count; ++i, direction = Perpendicular(direction)) {
            // The fields halfway give a step that follows curved and graded rows closely.
            const auto halfway =
                m_cloud.Sample(site.position + site.size / 2 * direction, site.triangle);
            if (halfway) Propose(site.position, Closest(halfway->direction, direction), *halfway);
        }
    }

    void Propose(Vec from, Vec direction, const Site& halfway) {
        std::optional<Site> site =
            m_cloud.Sample(from + halfway.size * direction, halfway.triangle);
        if (!site || !m_cloud.HasRoom(*site)) return;
        site->direction = Closest(site->direction, direction);
        m_cloud.Add(*site);
    }

    const EdgeGraph& m_graph;
    const SizeField& m_field;
    const Triangulation& m_mesh;
    Rosette m_rosette;
    NodeCloud m_cloud;
    std::vector<Site> m_rosetteRims;
};

}  // namespace

std::vector<Site> PlaceNodes(const EdgeGraph& graph, const SizeField& field,
                             const std::vector<Vec>& crosses, const Recipe& recipe) {
    return Placer(graph, field, crosses, recipe).Run();
}

}  // namespace Korva::MeshKit::Planar
