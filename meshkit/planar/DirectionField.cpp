/*
 * Computes a smooth field of crosses over a background triangulation, each cross being a unit
 * vector of four times its angle. Crosses on segments are fixed first, and the others get a
 * starting value layer by layer from there. Vertices with a focus are then fixed too. Sweeps of
 * over-relaxation pull each free cross towards the weighted sum of its neighbours, which are
 * turned on the way to follow the change in size. A cross is turned back into a direction by
 * halving its angle twice.
 */
#include "meshkit/planar/DirectionField.h"

#include <numeric>
#include <span>

namespace Korva::MeshKit::Planar {
namespace {

constexpr int kMaxSweeps = 25;
/// Overshooting each step makes the sweeps converge several times faster.
constexpr double kOverRelaxation = 1.5;
/// A cross that turns by less than this leaves its neighbours at rest.
constexpr double kSettled = 2e-3;
/// The bounds on the cotangent weights, which are wild in thin triangles.
constexpr double kLeastWeight = 0.02;
constexpr double kMostWeight = 3;

// Rotating a unit vector by itself doubles its angle, so two rounds give four times the angle.
// Directions of 30 and 120 degrees both give 120, as 480 is a full turn more.
Vec CrossOfDirection(Vec direction) {
    const Vec doubled = Rotated(direction, direction);
    return Rotated(doubled, doubled);
}

/// A vector of half the angle, or the opposite one.
Vec HalveAngle(Vec v) {
    const double length = Length(v);
    // Both forms point along the bisector, up to sign. The first would cancel to nothing near 180
    // degrees: (-1, 0) would give (0, 0), where the second gives (0, 2).
    return v.x >= 0 ? Vec{v.x + length, v.y} : Vec{v.y, length - v.x};
}

/// What a vertex takes from a neighbour: its cross, turned and weighted by `transfer`.
struct Link {
    NodeIndex neighbour;
    // Its length is the weight, and its angle is four times the turn, to match the crosses.
    Vec transfer;
};

class FieldSmoother {
public:
    explicit FieldSmoother(const SizeField& field)
        : m_mesh(field.background),
          m_crosses(field.sizes.size()),
          m_fixed(field.sizes.size()),
          m_firstLink(field.sizes.size() + 1) {
        AlignWithSegments();
        LinkVertices(field.sizes);
        // Needs the fixed crosses and the links. The foci follow after it, so they do not seed the
        // spread; `Solve` passes over them although they are in the order.
        m_order = SpreadFromSegments();
        AlignWithFoci(field.foci);
    }

    // Moves the crosses out, so it can be called only once, on an expiring object.
    std::vector<Vec> Solve() && {
        std::vector<std::uint8_t> restless(m_crosses.size(), true);
        for (int sweep = 0; sweep < kMaxSweeps; ++sweep) {
            for (const NodeIndex vertex : m_order) {
                if (!restless[vertex] || m_fixed[vertex]) continue;
                restless[vertex] = false;
                const Vec step = Unit(Pull(vertex)) - m_crosses[vertex];
                // From (1, 0) with a pull towards (0.8, 0.6), the step is (-0.2, 0.6). One and a
                // half steps lead to (0.7, 0.9), which is then brought back to unit length.
                m_crosses[vertex] = Unit(m_crosses[vertex] + kOverRelaxation * step);
                // The small step has been taken all the same. A vertex at rest wakes only when a
                // neighbour moves.
                if (SquaredLength(step) < kSettled * kSettled) continue;
                for (const Link& link : Links(vertex)) {
                    restless[link.neighbour] = true;
                }
            }
        }
        return std::move(m_crosses);
    }

private:
    void AlignWithSegments() {
        m_mesh.ForEachInsideSide([&](Side side) {
            if (!m_mesh.IsConstrained(side)) return;
            const Vec along = m_mesh.End(side) - m_mesh.Start(side);
            for (const NodeIndex end : {m_mesh.From(side), m_mesh.To(side)}) {
                // Weighted by length, so the longer segment prevails where two disagree. Segments
                // at right angles have the same cross and reinforce each other.
                m_crosses[end] += Length(along) * CrossOfDirection(Unit(along));
                m_fixed[end] = true;
            }
        });
        for (NodeIndex vertex = 0; vertex < m_crosses.size(); ++vertex) {
            if (m_fixed[vertex]) m_crosses[vertex] = Unit(m_crosses[vertex]);
        }
    }

    void AlignWithFoci(const std::vector<std::optional<Vec>>& foci) {
        for (NodeIndex vertex = 0; vertex < foci.size(); ++vertex) {
            if (m_fixed[vertex] || !foci[vertex]) continue;
            m_crosses[vertex] = CrossOfDirection(Unit(m_mesh.Points()[vertex] - *foci[vertex]));
            m_fixed[vertex] = true;
        }
    }

    void LinkVertices(const std::vector<double>& sizes) {
        std::vector<double> logSizes;
        for (const double size : sizes) {
            logSizes.push_back(std::log(size));
        }
        // Counts the links of each vertex. The sums then hold the end of each range, and filling
        // backwards moves them to its start: counts 2, 3, 0 become 2, 5, 5 and finally 0, 2, 5.
        m_mesh.ForEachInsideSide([&](Side side) { ++m_firstLink[m_mesh.From(side)]; });
        std::partial_sum(m_firstLink.begin(), m_firstLink.end(), m_firstLink.begin());
        m_links.resize(m_firstLink.back());

        m_mesh.ForEachInsideSide([&](Side side) {
            // Both ends of a constrained side are fixed, so its transfer is never used.
            const Vec transfer = m_mesh.IsConstrained(side) ? Vec{} : Transfer(side, logSizes);
            m_links[--m_firstLink[m_mesh.From(side)]] = {m_mesh.To(side), transfer};
        });
    }

    /// Rows of squares turn along a side at the rate at which the logarithm of their size changes
    /// across it.
    Vec Transfer(Side side, const std::vector<double>& logSizes) const {
        const Side twin = m_mesh.Twin(side);
        const NodeIndex left = m_mesh.From(Triangulation::Previous(side));
        const NodeIndex right = m_mesh.From(Triangulation::Previous(twin));
        const Vec along = m_mesh.End(side) - m_mesh.Start(side);
        const Vec across = m_mesh.Points()[left] - m_mesh.Points()[right];
        const double riseAlong = logSizes[m_mesh.To(side)] - logSizes[m_mesh.From(side)];
        const double riseAcross = logSizes[left] - logSizes[right];
        // The part of the rise due to slant is taken out first. For a side from (0, 0) to (1, 0)
        // with apexes at (0.5, 1) and (0.5, -1), of sizes 2 and 1, this is ln 2 / 2, or about 20
        // degrees. The twin gives the opposite turn.
        const double turn = (riseAcross * SquaredLength(along) - riseAlong * Dot(along, across)) /
                            Cross(along, across);

        const double weight =
            std::clamp(Cotangent(side) + Cotangent(twin), kLeastWeight, kMostWeight);
        // A degenerate pair of triangles can divide by zero; the neighbour then pulls without a
        // turn.
        if (turn == 0 || !std::isfinite(turn)) return {weight, 0};
        return weight * Vec{std::cos(4 * turn), std::sin(4 * turn)};
    }

    /// Of the angle that faces the side.
    double Cotangent(Side side) const {
        const Vec apex = m_mesh.Start(Triangulation::Previous(side));
        const Vec a = m_mesh.Start(side) - apex;
        const Vec b = m_mesh.End(side) - apex;
        return Cross(a, b) > 0 ? Dot(a, b) / Cross(a, b) : 0;
    }

    std::span<const Link> Links(NodeIndex vertex) const {
        return {m_links.data() + m_firstLink[vertex],
                m_firstLink[vertex + 1] - m_firstLink[vertex]};
    }

    Vec Pull(NodeIndex vertex) const {
        Vec sum;
        for (const Link& link : Links(vertex)) {
            sum += Rotated(m_crosses[link.neighbour], link.transfer);
        }
        return sum;
    }

    /// Gives the free vertices a first cross, layer by layer, and returns them in that order.
    std::vector<NodeIndex> SpreadFromSegments() {
        std::vector<NodeIndex> order;
        std::vector<bool> reached = m_fixed;
        const auto reachNeighbours = [&](NodeIndex vertex) {
            for (const Link& link : Links(vertex)) {
                const NodeIndex neighbour = link.neighbour;
                if (reached[neighbour]) continue;
                reached[neighbour] = true;
                order.push_back(neighbour);
            }
        };
        for (NodeIndex vertex = 0; vertex < m_crosses.size(); ++vertex) {
            if (m_fixed[vertex]) reachNeighbours(vertex);
        }
        // The list is also the queue and grows during the walk, which is why it is indexed.
        for (std::size_t i = 0; i < order.size(); ++i) {
            Vec sum;
            for (const Link& link : Links(order[i])) {
                // Neighbours without a cross yet are zero and add nothing. The turns are left to
                // `Solve`.
                sum += Length(link.transfer) * m_crosses[link.neighbour];
            }
            m_crosses[order[i]] = Unit(sum);
            reachNeighbours(order[i]);
        }
        return order;
    }

    const Triangulation& m_mesh;
    std::vector<Vec> m_crosses;
    std::vector<bool> m_fixed;
    std::vector<std::size_t> m_firstLink;
    std::vector<Link> m_links;
    /// The vertices off the segments, the nearest first.
    std::vector<NodeIndex> m_order;
};

}  // namespace

std::vector<Vec> BuildDirectionField(const SizeField& field) {
    return FieldSmoother(field).Solve();
}

Vec DirectionOfCross(Vec cross) {
    // A cross at 120 degrees gives 60 and then 30. A flipped sign in the first halving only leads
    // to another of the four directions.
    return Unit(HalveAngle(HalveAngle(cross)));
}

}  // namespace Korva::MeshKit::Planar
