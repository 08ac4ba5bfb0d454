/*
 * Measures the shape of tetrahedra and pyramids, finds good places for a shared apex, and keeps a
 * mesh of such cells linked side to side. Both kinds are cones, a base and an apex, judged by one
 * Footing for each triangle of base corners. PlaceApex walks downhill on a penalty made from those
 * qualities. ConeMesh edits the caller's nodes in place and keeps cell qualities, links and the
 * lists of cells at each node in step.
 */
#include "meshkit/volume/ConeMesh.h"

#include <numbers>
#include <utility>

namespace Korva::MeshKit::Volume {
namespace {

/// Gives a regular tetrahedron the quality 1: the square root of 2 × 6³.
constexpr double kQualityScale = 12 * std::numbers::sqrt3;

/// A triangle as the base of tetrahedra with one apex after another.
class Footing {
public:
    // The squared distances from an apex to the corners add up to three times that to the centre
    // plus a third of the base's edge squares, hence the 4/3. With edges of 1, `m_squares` is 4
    // and a regular apex adds 3 × 2/3, which makes 6.
    Footing(const Vec& a, const Vec& b, const Vec& c)
        : m_centre((a + b + c) / 3),
          m_normal(Cross(b - a, c - a)),
          m_squares((SquaredNorm(b - a) + SquaredNorm(c - b) + SquaredNorm(a - c)) * 4 / 3) {}

    double Quality(const Vec& apex) const {
        const Vec offset = apex - m_centre;
        const double squares = EdgeSquares(offset);
        // The dot product is six times the volume, as the centre lies in the base plane, and is
        // negative for an apex behind the base.
        return kQualityScale * Dot(m_normal, offset) / (squares * std::sqrt(squares));
    }

    Vec QualityGradient(const Vec& apex) const {
        const Vec offset = apex - m_centre;
        const double squares = EdgeSquares(offset);
        // The gradient of the edge squares is 6 × offset, which the power 3/2 turns into the 9.
        return (m_normal - offset * (9 * Dot(m_normal, offset) / squares)) *
               (kQualityScale / (squares * std::sqrt(squares)));
    }

private:
    /// The sum of the squares of all six edges.
    double EdgeSquares(const Vec& offset) const { return m_squares + 3 * SquaredNorm(offset); }

    Vec m_centre;
    Vec m_normal;
    double m_squares;
};

template <class Visit>
void ForEachFooting(const Nodes& nodes, const Face& base, Visit visit) {
    const Vec &a = nodes[base[0]], &b = nodes[base[1]], &c = nodes[base[2]];
    visit(Footing(a, b, c));
    if (!IsQuad(base)) return;
    const Vec& d = nodes[base[3]];
    // Each triangle leaves out one corner, so both diagonals count and a bent quad cannot hide a
    // bad half.
    visit(Footing(b, c, d));
    visit(Footing(c, d, a));
    visit(Footing(d, a, b));
}

/// A smooth stand-in for the least quality: it falls steeply as a cone gets better.
double Penalty(double quality) {
    const double cube = quality * quality * quality;
    // The sixth power lets the worst cone dominate: a quality of 0.5 costs 64, one of 0.8 about
    // 3.8.
    return quality > 0 ? 1 / (cube * cube) : kInfinity;
}

double TotalPenalty(const std::vector<Footing>& footings, const Vec& apex) {
    double sum = 0;
    for (const Footing& footing : footings) {
        sum += Penalty(footing.Quality(apex));
    }
    return sum;
}

double LeastQuality(const std::vector<Footing>& footings, const Vec& apex) {
    double least = kInfinity;
    for (const Footing& footing : footings) {
        least = std::min(least, footing.Quality(apex));
    }
    return least;
}

Vec DescentDirection(const std::vector<Footing>& footings, const Vec& apex) {
    Vec sum;
    for (const Footing& footing : footings) {
        const double quality = footing.Quality(apex);
        // The derivative of quality^-6 is -6 × quality^-7. The sign is turned to point downhill,
        // and the 6 is dropped because only the direction matters.
        sum += footing.QualityGradient(apex) * (Penalty(quality) / quality);
    }
    return Unit(sum);
}

}  // namespace

double ConeQuality(const Nodes& nodes, const Face& base, const Vec& apex) {
    double least = kInfinity;
    ForEachFooting(nodes, base,
                   [&](const Footing& footing) { least = std::min(least, footing.Quality(apex)); });
    return least;
}

Apex PlaceApex(const Nodes& nodes, const Faces& bases, const Vec& start) {
    constexpr int kTrials = 12;
    constexpr double kFirstStep = 0.1, kLonger = 1.3, kShorter = 0.35;

    std::vector<Footing> footings;
    footings.reserve(2 * bases.size());
    double nearest = kInfinity;
    for (const Face& base : bases) {
        ForEachFooting(nodes, base, [&](const Footing& footing) { footings.push_back(footing); });
        nearest = std::min(nearest, SquaredNorm(nodes[base[0]] - start));
    }

    Vec position = start;
    double penalty = TotalPenalty(footings, position);
    double step = kFirstStep * std::sqrt(nearest);
    Vec direction = DescentDirection(footings, position);
    // A start on the wrong side of a base has an infinite penalty. It comes back unmoved, with a
    // quality of 0 or less.
    for (int trial = 0; trial < kTrials && penalty < kInfinity; ++trial) {
        const Vec next = position + direction * step;
        const double nextPenalty = TotalPenalty(footings, next);
        // A better place is taken and lengthens the step, say from 0.1 to 0.13. A worse one
        // shortens it to 0.035 and keeps the direction.
        step *= nextPenalty < penalty ? kLonger : kShorter;
        if (nextPenalty < penalty) {
            position = next;
            penalty = nextPenalty;
            direction = DescentDirection(footings, position);
        }
    }
    return {position, LeastQuality(footings, position)};
}

Face ConeMesh::Cell::Side(std::size_t k) const {
    const std::size_t corners = CornerCount(base);
    if (k == corners) return base;
    // The base edge runs backwards so that the normal points inward. Base 0 1 2 with apex 3 has
    // the sides 1 0 3, 2 1 3, 0 2 3 and then the base. A pyramid's four sides are all slopes, so
    // its base never gets a neighbour.
    return {base[k + 1 == corners ? 0 : k + 1], base[k], apex, kNoNode};
}

Face ConeMesh::Cell::Opposite(NodeIndex corner) const {
    // For base[0] this is Side(1), on the edge from base[1] to base[2]. The modulo holds for a
    // triangular base only.
    return corner == apex ? base : Side((CornerOf(base, corner) + 1) % 3);
}

ConeMesh::ConeMesh(Nodes& nodes, const std::vector<Tetrahedron>& tetrahedra)
    : m_nodes(nodes), m_cellsAt(nodes.size()) {
    for (const auto& [a, b, c, d] : tetrahedra) {
        Add({a, b, c, kNoNode}, d);
    }
}

NodeIndex ConeMesh::AddNode(const Vec& position) {
    m_cellsAt.emplace_back();
    return Volume::AddNode(m_nodes, position);
}

void ConeMesh::MoveNode(NodeIndex node, const Vec& position) {
    m_nodes[node] = position;
    for (const CellIndex index : m_cellsAt[node]) {
        Cell& cell = m_cells[index];
        cell.quality = ConeQuality(m_nodes, cell.base, m_nodes[cell.apex]);
    }
}

void ConeMesh::MoveNodes(Nodes positions) {
    // The number of nodes must stay the same, as `m_cellsAt` is not resized.
    m_nodes = std::move(positions);
    for (Cell& cell : m_cells) {
        if (!cell.IsRemoved()) cell.quality = ConeQuality(m_nodes, cell.base, m_nodes[cell.apex]);
    }
}

void ConeMesh::Replace(const std::vector<CellIndex>& cells, const Faces& bases, NodeIndex apex) {
    // All old cells go first, or new ones would link to them. `cells` must not be a list from
    // CellsAt, because Remove shortens those during the loop.
    for (const CellIndex cell : cells) {
        Remove(cell);
    }
    for (const Face& base : bases) {
        Add(base, apex);
    }
}

std::vector<Solid> ConeMesh::Solids() const {
    std::vector<Solid> solids;
    for (const Cell& cell : m_cells) {
        if (!cell.IsRemoved()) solids.push_back(Cone(cell.base, cell.apex));
    }
    return solids;
}

void ConeMesh::Add(const Face& base, NodeIndex apex) {
    const CellIndex index = CellCount();
    Cell cell{base,
              apex,
              {kNoCell, kNoCell, kNoCell, kNoCell},
              ConeQuality(m_nodes, base, m_nodes[apex])};
    for (std::size_t k = 0; k < 4; ++k) {
        const Face side = cell.Side(k);
        for (const CellIndex other : m_cellsAt[side[0]]) {
            Cell& neighbour = m_cells[other];
            if (!neighbour.Has(side[1]) || !neighbour.Has(side[2])) continue;
            for (std::size_t j = 0; j < 4; ++j) {
                // Inward normals of two neighbours are opposite on the triangle they share, so the
                // match is with the reversed side.
                if (Canonical(neighbour.Side(j)) != Canonical(Reversed(side))) continue;
                neighbour.across[j] = index;
                cell.across[k] = other;
            }
            if (cell.across[k] != kNoCell) break;
        }
    }
    // The cell is listed only after the search, so it cannot find itself.
    m_cells.push_back(cell);
    m_cellsAt[apex].push_back(index);
    for (const NodeIndex node : Corners{base}) {
        m_cellsAt[node].push_back(index);
    }
}

void ConeMesh::Remove(CellIndex index) {
    Cell& cell = m_cells[index];
    for (const CellIndex other : cell.across) {
        if (other == kNoCell) continue;
        std::replace(m_cells[other].across.begin(), m_cells[other].across.end(), index, kNoCell);
    }
    std::erase(m_cellsAt[cell.apex], index);
    for (const NodeIndex node : Corners{cell.base}) {
        std::erase(m_cellsAt[node], index);
    }
    // This comes last because the apex is needed above. The slot stays, so the indexes of other
    // cells still hold.
    cell.apex = kNoNode;
}

}  // namespace Korva::MeshKit::Volume
