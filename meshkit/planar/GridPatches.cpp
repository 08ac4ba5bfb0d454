/*
 * Cuts the inside of the triangulation along its segments into patches and replaces those that
 * suit with structured quads. Each patch is flood-filled, its boundary traced and a grid fitted to
 * it; a patch that fails any step keeps its triangles. Quads of an accepted grid go into the part,
 * and its triangles are then excluded. Rim nodes keep their numbers from the triangulation, so
 * neighbouring patches still share them, while inner nodes are numbered after the graph's
 * vertices.
 */
#include "meshkit/planar/GridPatches.h"

namespace Korva::MeshKit::Planar {
namespace {

/// The boundary has a corner where it turns by more than the angle of this cosine.
constexpr double kCornerCosine = 0.7;
/// A grid is taken only if the sine of every angle in it is at least this.
constexpr double kLeastSine = 0.96;

/// Triangles that no segment separates.
std::vector<TriangleIndex> CollectPatch(const Triangulation& triangulation, TriangleIndex seed,
                                        std::vector<bool>& seen) {
    // The patch doubles as the queue of the search. A triangle is marked as seen when it is
    // queued, not when it is visited, so it enters only once.
    std::vector<TriangleIndex> patch{seed};
    seen[seed] = true;
    for (std::size_t i = 0; i < patch.size(); ++i) {
        for (const Side side : Triangulation::Sides(patch[i])) {
            const TriangleIndex neighbour = triangulation.Twin(side) / 3;
            if (triangulation.IsConstrained(side) || seen[neighbour]) continue;
            seen[neighbour] = true;
            patch.push_back(neighbour);
        }
    }
    return patch;
}

/// The patch's boundary, counter-clockwise. Empty if it has holes or isolated nodes.
Loop TraceBoundary(const Triangulation& triangulation, const std::vector<TriangleIndex>& patch) {
    // The walk may start at any constrained side, since for a patch without holes they all lie on
    // one loop.
    Side first = kNone;
    for (const TriangleIndex triangle : patch) {
        for (const Side side : Triangulation::Sides(triangle)) {
            if (triangulation.IsConstrained(side)) first = side;
        }
    }
    Loop loop;
    Side side = first;
    do {
        loop.push_back(triangulation.From(side));
        side = triangulation.NextConstrained(side);
    } while (side != first);
    // Only a plain polygon has two triangles fewer than corners.
    return patch.size() + 2 == loop.size() ? loop : Loop{};
}

/// A grid of nodes whose rim is a loop and whose inside is blended from the rim.
class Grid {
public:
    /// Nothing unless the loop has four corners and its opposite sides match.
    static std::optional<Grid> Fit(const std::vector<Vec>& points, Loop loop) {
        // An empty loop from TraceBoundary has no corners and is refused below with the rest.
        // Adding `count` before subtracting one keeps the unsigned index from wrapping at zero.
        const std::size_t count = loop.size();
        std::vector<std::size_t> corners;
        for (std::size_t i = 0; i < count; ++i) {
            const Vec in = Unit(points[loop[i]] - points[loop[(i + count - 1) % count]]);
            const Vec out = Unit(points[loop[(i + 1) % count]] - points[loop[i]]);
            // A cosine of 0.7 is a turn of about 46 degrees. Turns to the right count as well, so
            // a notch spoils the count of four.
            if (Dot(in, out) < kCornerCosine) corners.push_back(i);
        }
        if (corners.size() != 4) return std::nullopt;
        const std::size_t columns = corners[1] - corners[0];
        const std::size_t rows = corners[2] - corners[1];
        // The last test covers the fourth side, which wraps round the end of the loop. With
        // corners at 1, 4, 6 and 9 of 10 nodes, there are 3 columns and 2 rows, and 2 * (3 + 2) =
        // 10 leaves 2 edges for that side.
        if (corners[3] - corners[2] != columns || 2 * (columns + rows) != count)
            return std::nullopt;

        // RimNode relies on the loop starting at a corner, with the columns running along the
        // first side.
        std::rotate(loop.begin(), loop.begin() + corners[0], loop.end());
        return Grid(points, std::move(loop), columns, rows);
    }

    std::size_t QuadCount() const { return m_columns * m_rows; }

    bool IsWellShaped(double tolerance) const {
        for (std::size_t j = 0; j < m_rows; ++j) {
            for (std::size_t i = 0; i < m_columns; ++i) {
                const std::array cell{At(i, j), At(i + 1, j), At(i + 1, j + 1), At(i, j + 1)};
                for (std::size_t k = 0; k < 4; ++k) {
                    const Vec before = cell[(k + 3) % 4];
                    const Vec after = cell[(k + 1) % 4];
                    // The cross product of the unit vectors is the sine of the inner angle, so
                    // 0.96 admits about 74 to 106 degrees. A reflex angle has a negative sine and
                    // fails too.
                    if (Cross(Unit(after - cell[k]), Unit(before - cell[k])) < kLeastSine ||
                        !TurnsLeft(before, cell[k], after, tolerance)) {
                        return false;
                    }
                }
            }
        }
        return true;
    }

    void AppendTo(MeshPart& part, std::size_t vertexCount) const {
        // Must be read before any node is appended, because earlier patches may already have put
        // nodes into the part.
        const std::size_t first = vertexCount + part.newNodes.size();
        const auto node = [&](std::size_t i, std::size_t j) {
            if (IsOnRim(i, j)) return RimNode(i, j);
            // Inner nodes are numbered row by row, `m_columns - 1` to a row. With 3 columns, node
            // (2, 2) is first + 1 * 2 + 1 = first + 3.
            return static_cast<NodeIndex>(first + (j - 1) * (m_columns - 1) + i - 1);
        };
        for (std::size_t j = 0; j < m_rows; ++j) {
            for (std::size_t i = 0; i < m_columns; ++i) {
                // This order of visits must match the numbering above. A quad may name an inner
                // node that is appended only later in the loop.
                if (!IsOnRim(i, j)) part.newNodes.push_back(At(i, j));
                part.elements.push_back(
                    {node(i, j), node(i + 1, j), node(i + 1, j + 1), node(i, j + 1)});
            }
        }
    }

private:
    Grid(const std::vector<Vec>& points, Loop rim, std::size_t columns, std::size_t rows)
        : m_points(points), m_rim(std::move(rim)), m_columns(columns), m_rows(rows) {
        // The sums run along twice the midline between opposite sides; the factor cancels when
        // lengths become shares. Rim already needs the points, the loop and both counts here, so
        // those members must be initialised first.
        m_u = Stations(columns, [&](std::size_t i) { return Rim(i, 0) + Rim(i, rows); });
        m_v = Stations(rows, [&](std::size_t j) { return Rim(0, j) + Rim(columns, j); });
    }

    /// The share of a path's length at each of its points.
    template <class Path>
    static std::vector<double> Stations(std::size_t steps, Path path) {
        std::vector<double> stations{0};
        for (std::size_t i = 0; i < steps; ++i) {
            stations.push_back(stations.back() + Length(path(i + 1) - path(i)));
        }
        const double length = stations.back();
        for (double& station : stations) {
            // A path of no length gives zeros instead of a division by zero.
            station = length > 0 ? station / length : 0;
        }
        return stations;
    }

    bool IsOnRim(std::size_t i, std::size_t j) const {
        return i == 0 || j == 0 || i == m_columns || j == m_rows;
    }

    NodeIndex RimNode(std::size_t i, std::size_t j) const {
        // The loop runs along row 0, up the last column, back along the last row and down column
        // 0. With 3 columns and 2 rows it has 10 nodes: (3, 1) is 4, (1, 2) is 7 and (0, 1) is 9.
        // Node (0, 0) takes the first branch, so the index never reaches the loop's size.
        return m_rim[j == 0 || i == m_columns ? i + j : m_rim.size() - i - j];
    }

    Vec Rim(std::size_t i, std::size_t j) const { return m_points[RimNode(i, j)]; }

    /// Transfinite interpolation.
    Vec At(std::size_t i, std::size_t j) const {
        if (IsOnRim(i, j)) return Rim(i, j);
        const auto across = [&](std::size_t row) {
            return (1 - m_u[i]) * Rim(0, row) + m_u[i] * Rim(m_columns, row);
        };
        // Starts from the blend between left and right, then adds how far the bottom and top rims
        // stray from the same blend of their corners. Subtracting that blend keeps the corners
        // from counting twice.
        return across(j) + (1 - m_v[j]) * (Rim(i, 0) - across(0)) +
               m_v[j] * (Rim(i, m_rows) - across(m_rows));
    }

    // Held by reference, so a grid must not outlive the points it was fitted to.
    const std::vector<Vec>& m_points;
    Loop m_rim;
    std::size_t m_columns;
    std::size_t m_rows;
    std::vector<double> m_u;
    std::vector<double> m_v;
};

}  // namespace

MeshPart FillGridPatches(const EdgeGraph& graph, Triangulation& triangulation,
                         std::size_t mostSquares) {
    MeshPart part;
    std::vector<bool> seen(triangulation.TriangleCount());
    for (TriangleIndex seed = 0; seed < triangulation.TriangleCount(); ++seed) {
        if (seen[seed] || !triangulation.IsInside(seed)) continue;
        const std::vector<TriangleIndex> patch = CollectPatch(triangulation, seed, seen);
        const auto grid = Grid::Fit(triangulation.Points(), TraceBoundary(triangulation, patch));
        if (!grid) continue;
        // The sides alone give the count, so the limit is enforced before any inner node is
        // computed.
        if (part.elements.size() + grid->QuadCount() > mostSquares) throw TooManyElements();
        if (!grid->IsWellShaped(graph.tolerance)) continue;
        grid->AppendTo(part, graph.vertices.size());
        for (const TriangleIndex triangle : patch) {
            triangulation.Exclude(triangle);
        }
    }
    return part;
}

}  // namespace Korva::MeshKit::Planar
