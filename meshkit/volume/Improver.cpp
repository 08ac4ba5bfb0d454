#include "meshkit/volume/Improver.h"

#include <unordered_map>
#include <utility>

namespace Korva::MeshKit::Volume {
namespace {

/// A quality that rounding cannot have made of a flat cell.
constexpr double kLeastQuality = 1e-10;

/// The most cells that a cavity takes in beyond those it starts with.
constexpr int kMostGrowth = 14;

/// By how much a change must raise the quality. A new node costs elements, so it must earn more.
constexpr double kLeastGain = 1.01;
constexpr double kLeastGainOfNewNode = 1.15;

/// No node is added for cells better than this.
constexpr double kInsertionGoal = 0.3;

/// A pyramid is taken at once if it is this good, and left out if it is both this poor and this
/// much worse than the cells it replaces.
constexpr double kGoodPyramid = 0.3;
constexpr double kPoorPyramid = 0.01;
constexpr double kPoorPyramidShare = 0.1;

/// The heights at which a new apex is tried, in sizes of its base. Over a flat quad a low enough
/// one always fits.
constexpr double kApexHeights[] = {0.5, 0.25, 0.1, 0.03, 1e-2, 1e-3, 1e-4, 1e-6};

}  // namespace

Improver::Improver(ConeMesh& mesh, NodeIndex firstFree, std::vector<NodeIndex> innerNodes)
    : m_mesh(mesh), m_firstFree(firstFree), m_innerNodes(std::move(innerNodes)) {
    std::sort(m_innerNodes.begin(), m_innerNodes.end());
}

Faces Improver::Cavity::Bases() const {
    Faces bases;
    bases.reserve(walls.size());
    for (const Wall& wall : walls) {
        if (wall.quality < kInfinity) bases.push_back(wall.face);
    }
    return bases;
}

/// A triangle at the apex needs no cone: it comes back as a side of one. A quad would be lost.
double Improver::WallQuality(const Cavity& cavity, const Face& face) const {
    if (cavity.apex != kNoNode && CornerOf(face, cavity.apex) < 4) {
        return IsQuad(face) ? -kInfinity : kInfinity;
    }
    return ConeQuality(m_mesh.Positions(), face, cavity.position);
}

void Improver::Absorb(Cavity& cavity, CellIndex index) const {
    const ConeMesh::Cell& cell = m_mesh[index];
    std::erase_if(cavity.walls, [&](const Wall& wall) { return wall.beyond == index; });
    for (std::size_t k = 0; k < 4; ++k) {
        const CellIndex beyond = cell.across[k];
        if (std::find(cavity.cells.begin(), cavity.cells.end(), beyond) != cavity.cells.end()) {
            continue;
        }
        const Face side = cell.Side(k);
        cavity.walls.push_back({side, beyond, WallQuality(cavity, side)});
    }
    if (IsQuad(cell.base)) {
        cavity.walls.push_back({cell.base, kNoCell, WallQuality(cavity, cell.base)});
    }
    cavity.cells.push_back(index);
}

bool Improver::LosesInnerNode(const Cavity& cavity) const {
    const auto isLost = [&](NodeIndex node) {
        return node != cavity.apex &&
               std::binary_search(m_innerNodes.begin(), m_innerNodes.end(), node) &&
               std::none_of(cavity.walls.begin(), cavity.walls.end(),
                            [&](const Wall& wall) { return CornerOf(wall.face, node) < 4; });
    };
    return !m_innerNodes.empty() &&
           std::any_of(cavity.cells.begin(), cavity.cells.end(), [&](CellIndex index) {
               const ConeMesh::Cell& cell = m_mesh[index];
               return isLost(cell.apex) || std::any_of(cell.base.begin(), cell.base.end(), isLost);
           });
}

/// Pushes back the worst wall again and again, and keeps in `best` any stage that beats it.
void Improver::Grow(const Cavity& start, NodeIndex apex, const Vec& position, Cavity& best) {
    m_trial = start;
    m_trial.apex = apex;
    m_trial.position = position;
    for (Wall& wall : m_trial.walls) {
        wall.quality = WallQuality(m_trial, wall.face);
    }
    for (int growth = 0; growth <= kMostGrowth; ++growth) {
        const Wall* worst = &m_trial.walls.front();
        double limit = kInfinity;  // set by the walls on the boundary, which cannot give way
        for (const Wall& wall : m_trial.walls) {
            if (wall.quality < worst->quality) worst = &wall;
            if (wall.beyond == kNoCell) limit = std::min(limit, wall.quality);
        }
        m_trial.quality = worst->quality;
        const double toBeat = std::max(best.quality, kLeastQuality);
        if (m_trial.quality > toBeat && m_trial.quality < kInfinity && !LosesInnerNode(m_trial)) {
            best = m_trial;
        }
        if (limit <= toBeat || worst->beyond == kNoCell) return;
        Absorb(m_trial, worst->beyond);
    }
}

void Improver::GrowRoundNewNode(const Cavity& start, const Vec& position, Cavity& best) {
    Cavity cavity;
    Grow(start, kNoNode, position, cavity);
    if (cavity.cells.empty()) return;
    const Apex apex = PlaceApex(m_mesh.Positions(), cavity.Bases(), position);
    if (apex.quality > cavity.quality) {
        cavity.position = apex.position;
        cavity.quality = apex.quality;
    }
    if (cavity.quality > best.quality * (best.apex == kNoNode ? 1 : kLeastGainOfNewNode)) {
        best = std::move(cavity);
    }
}

void Improver::Fill(const Cavity& cavity) {
    const NodeIndex apex = cavity.apex == kNoNode ? m_mesh.AddNode(cavity.position) : cavity.apex;
    m_mesh.Replace(cavity.cells, cavity.Bases(), apex);
}

bool Improver::Reconnect(CellIndex index) {
    const ConeMesh::Cell& cell = m_mesh[index];
    Cavity start, best;
    Absorb(start, index);
    best.quality = std::max(cell.quality * kLeastGain, kLeastQuality);

    std::vector<NodeIndex> apexes{cell.apex};
    if (!IsQuad(cell.base)) apexes.insert(apexes.end(), cell.base.begin(), cell.base.begin() + 3);
    for (const CellIndex other : cell.across) {
        if (other == kNoCell) continue;
        const ConeMesh::Cell& neighbour = m_mesh[other];
        for (const NodeIndex node :
             {neighbour.apex, neighbour.base[0], neighbour.base[1], neighbour.base[2]}) {
            if (!cell.Has(node)) apexes.push_back(node);
        }
    }
    for (const NodeIndex apex : apexes) {
        Grow(start, apex, m_mesh.Positions()[apex], best);
    }
    if (best.cells.empty()) return false;
    Fill(best);
    return true;
}

bool Improver::Insert(CellIndex index) {
    const Nodes& nodes = m_mesh.Positions();
    const ConeMesh::Cell& cell = m_mesh[index];
    Cavity start, best;
    Absorb(start, index);
    best.quality = std::max(cell.quality * kLeastGainOfNewNode, kLeastQuality);

    GrowRoundNewNode(start, (Centre(nodes, cell.base) * 3 + nodes[cell.apex]) / 4, best);
    for (const Wall& wall : start.walls) {
        // Into the cell from the boundary, and out of it elsewhere.
        const double side = wall.beyond == kNoCell ? 1 : -1;
        const Vec rise = Unit(AreaVector(nodes, wall.face)) * (side * FaceSize(nodes, wall.face));
        for (const double height : {0.5, 0.2, 0.04}) {
            GrowRoundNewNode(start, Centre(nodes, wall.face) + rise * height, best);
        }
    }
    if (best.cells.empty()) return false;
    Fill(best);
    return true;
}

void Improver::Smooth(NodeIndex node) {
    Faces bases;
    double quality = kInfinity;
    for (const CellIndex cell : m_mesh.CellsAt(node)) {
        bases.push_back(m_mesh[cell].Opposite(node));
        quality = std::min(quality, m_mesh[cell].quality);
    }
    if (bases.empty()) return;
    const Apex apex = PlaceApex(m_mesh.Positions(), bases, m_mesh.Positions()[node]);
    if (apex.quality > quality) m_mesh.MoveNode(node, apex.position);
}

std::vector<CellIndex> Improver::CellsBelow(double goal) const {
    std::vector<CellIndex> cells;
    for (CellIndex cell = 0; cell < m_mesh.CellCount(); ++cell) {
        if (!m_mesh[cell].IsRemoved() && m_mesh[cell].quality < goal) cells.push_back(cell);
    }
    std::stable_sort(cells.begin(), cells.end(), [&](CellIndex a, CellIndex b) {
        return m_mesh[a].quality < m_mesh[b].quality;
    });
    return cells;
}

void Improver::Improve(double goal, int passes) {
    // Most cells that nothing helps are bound by the boundary; they wait until a corner has moved.
    std::unordered_map<CellIndex, double> stuckAt;
    for (int pass = 0; pass < passes; ++pass) {
        for (NodeIndex node = m_firstFree; node < m_mesh.Positions().size(); ++node) {
            const auto& cells = m_mesh.CellsAt(node);
            if (std::any_of(cells.begin(), cells.end(),
                            [&](CellIndex cell) { return m_mesh[cell].quality < goal; })) {
                Smooth(node);
            }
        }
        bool changed = false;
        for (const CellIndex cell : CellsBelow(goal)) {
            const double quality = m_mesh[cell].quality;
            const auto stuck = stuckAt.find(cell);
            if (m_mesh[cell].IsRemoved() || (stuck != stuckAt.end() && stuck->second == quality)) {
                continue;
            }
            if (Reconnect(cell) || (pass > 0 && quality < kInsertionGoal && Insert(cell))) {
                changed = true;
            } else if (pass > 0) {
                stuckAt[cell] = quality;
            }
        }
        if (!changed && pass > 0) return;
    }
}

bool Improver::FormPyramid(const Face& quad, bool isNeeded) {
    const Nodes& nodes = m_mesh.Positions();
    Cavity start;
    double present = kInfinity;
    for (const CellIndex cell : m_mesh.CellsAt(quad[0])) {
        if (!m_mesh[cell].Has(quad[2])) continue;
        Absorb(start, cell);
        present = std::min(present, m_mesh[cell].quality);
    }
    for (const Face& half : Halves(quad)) {
        std::erase_if(start.walls,
                      [&](const Wall& wall) { return Canonical(wall.face) == Canonical(half); });
    }
    const std::vector<NodeIndex> apexes = UsedNodes(start.Bases());
    start.walls.push_back({quad, kNoCell, 0});

    Cavity best;
    for (const NodeIndex apex : apexes) {
        Grow(start, apex, nodes[apex], best);
    }
    const Vec rise = Unit(AreaVector(nodes, quad)) * FaceSize(nodes, quad);
    for (const double height : kApexHeights) {
        if (best.quality >= std::min(kGoodPyramid, height)) break;
        GrowRoundNewNode(start, Centre(nodes, quad) + rise * height, best);
    }

    if (best.cells.empty()) return false;
    if (!isNeeded && best.quality < std::min(kPoorPyramid, kPoorPyramidShare * present))
        return false;
    Fill(best);
    return true;
}

}  // namespace Korva::MeshKit::Volume
