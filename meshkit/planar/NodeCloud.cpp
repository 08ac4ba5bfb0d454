/*
 * Keeps the nodes placed so far and decides whether another fits among them. A caller samples the
 * fields at a point to get a site, asks for room, and then adds it; adding does not test for room
 * itself. Sites hang in linked lists from the background triangles, and both sampling and
 * searching work through that mesh. The mesh, sizes and crosses are held by reference and must
 * outlive the cloud.
 */
#include "meshkit/planar/NodeCloud.h"

#include "meshkit/planar/DirectionField.h"

namespace Korva::MeshKit::Planar {
namespace {

/// New nodes keep this far from a segment: in sizes, and in lengths of the segment.
constexpr double kSegmentClearance = 0.55;
constexpr double kLongSegmentClearance = 0.3;
/// A square that reaches this many sizes each way holds one node of a regular grid.
constexpr double kOneNodeSpacing = 0.51;

bool IsInSquare(const Site& site, double sizes, Vec point) {
    const Vec offset = point - site.position;
    return std::max(std::abs(Dot(offset, site.direction)),
                    std::abs(Cross(offset, site.direction))) < sizes * site.size;
}

}  // namespace

NodeCloud::NodeCloud(const EdgeGraph& graph, const SizeField& field,
                     const std::vector<Vec>& crosses, double spacing)
    : m_mesh(field.background),
      m_sizes(field.sizes),
      m_crosses(crosses),
      m_spacing(spacing),
      m_vertexSpacings(graph.vertices.size(), spacing),
      m_firstSiteIn(m_mesh.TriangleCount(), kNone) {
    // A background triangle holds about two.
    m_sites.reserve(3 * m_firstSiteIn.size());
}

std::optional<Site> NodeCloud::Sample(Vec point, TriangleIndex near) const {
    const TriangleIndex triangle = m_mesh.Reach(point, near);
    if (triangle == kNone) return std::nullopt;
    double weights = 0;
    double size = 0;
    Vec cross;
    for (const Side side : Triangulation::Sides(triangle)) {
        // Twice the area between the point and a side is the weight of the vertex opposite, which
        // makes this linear interpolation over the triangle.
        const double weight = TwiceArea(point, m_mesh.Start(side), m_mesh.End(side));
        const NodeIndex apex = m_mesh.From(Triangulation::Previous(side));
        weights += weight;
        size += weight * m_sizes[apex];
        cross += weight * m_crosses[apex];
    }
    // Written so that a triangle without area, and a NaN, are both turned away before the
    // division.
    if (!(weights > 0)) return std::nullopt;
    return Site{point, triangle, size / weights, DirectionOfCross((1 / weights) * cross)};
}

bool NodeCloud::IsCrowdedIn(TriangleIndex triangle, const Site& site) const {
    for (auto other = m_firstSiteIn[triangle]; other != kNone; other = m_nextSite[other]) {
        // The square takes its size and direction from the new site, not from the one already
        // there, so the test is not symmetric.
        if (IsInSquare(site, m_spacing, m_sites[other].position)) return true;
    }
    for (const Side side : Triangulation::Sides(triangle)) {
        const NodeIndex vertex = m_mesh.From(side);
        // Only vertices of the graph have a spacing; the background may have others, which are no
        // obstacle.
        if (vertex >= m_vertexSpacings.size()) continue;
        const Vec start = m_mesh.Start(side);
        if (IsInSquare(site, m_vertexSpacings[vertex], start)) return true;
        if (!m_mesh.IsConstrained(side)) continue;
        const Vec end = m_mesh.End(side);
        // The length of the segment takes over once it exceeds about 1.83 sizes. At size 1, a
        // segment of length 1 asks for 0.55 and one of length 3 for 0.9.
        const double clearance =
            std::max(kSegmentClearance * site.size, kLongSegmentClearance * Length(end - start));
        if (SquaredDistanceToSegment(site.position, start, end) < clearance * clearance)
            return true;
    }
    return false;
}

bool NodeCloud::HasRoom(const Site& site) {
    // The circle round the square, through its corners. With a spacing of 0.7 and a size of 2, the
    // half side is 1.4 and the squared reach 3.92.
    const double squaredReach = 2 * m_spacing * m_spacing * site.size * site.size;
    m_search.assign(1, site.triangle);
    for (std::size_t i = 0; i < m_search.size(); ++i) {
        const TriangleIndex triangle = m_search[i];
        if (IsCrowdedIn(triangle, site)) return false;
        for (const Side side : Triangulation::Sides(triangle)) {
            const TriangleIndex neighbour = m_mesh.Twin(side) / 3;
            if (!m_mesh.IsConstrained(side) &&
                std::find(m_search.begin(), m_search.end(), neighbour) == m_search.end() &&
                SquaredDistanceToSegment(site.position, m_mesh.Start(side), m_mesh.End(side)) <
                    squaredReach) {
                // Spreads only through unconstrained sides within reach, so nodes beyond a segment
                // do not count.
                m_search.push_back(neighbour);
            }
        }
    }
    return true;
}

void NodeCloud::Add(const Site& site) {
    if (m_sites.size() >= kMaxElements) throw TooManyElements();
    // The new site becomes the head of its triangle's list. `m_nextSite` and `m_sites` must grow
    // together, as one index serves both.
    m_nextSite.push_back(m_firstSiteIn[site.triangle]);
    m_firstSiteIn[site.triangle] = static_cast<std::uint32_t>(m_sites.size());
    m_sites.push_back(site);
}

void NodeCloud::LetRowsPass(NodeIndex vertex) {
    // Sites already placed are not tested again, so this has to come before rows get near the
    // vertex.
    m_vertexSpacings[vertex] = kOneNodeSpacing;
}

}  // namespace Korva::MeshKit::Planar
