#include "meshkit/planar/Regridding.h"

#include <map>
#include <numbers>
#include <utility>

namespace Korva::MeshKit::Planar {
namespace {

/// A cluster is widened this many times in search of a rim that closes, up to this many faces.
constexpr int kMostWidenings = 3;
constexpr std::size_t kMostFaces = 200;

/// A grid knows only its rim, and the fewer the faces the lower their total cost. So that it does
/// not wipe out a refinement, it must have at least this share of the squares that it replaces.
constexpr double kLeastSquares = 0.8;

/// The new nodes are first spread evenly, and then smoothed.
constexpr int kSpreadingSweeps = 30;
constexpr int kSmoothingSweeps = 4;

/// A point of the integer lattice, as its row and its column.
using Cell = std::array<int, 2>;
/// A loop of nodes, each with its place on the lattice.
using Rim = std::vector<std::pair<Cell, NodeIndex>>;
using Lattice = std::map<Cell, NodeIndex>;

/// Each is a quarter turn to the left of the last.
constexpr Cell kSteps[] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};

Cell Moved(Cell cell, Cell step) {
    return {cell[0] + step[0], cell[1] + step[1]};
}

bool IsIrregular(const FaceMesh& mesh, NodeIndex node) {
    return mesh.TrianglesAt(node) > 0 || (mesh.IsFree(node) && mesh.QuadsAt(node) != 4);
}

/// Next to a footprint that rows pass, irregular nodes are what the footprint needs.
bool IsBesideFootprint(const FaceMesh& mesh, NodeIndex node) {
    bool beside = false;
    mesh.ForEachCornerAt(
        node, [&](Corner corner) { beside = beside || mesh.HasPassedCorner(corner / 4); });
    return beside;
}

/// A set of faces whose rim has no irregular free node.
class Cluster {
public:
    explicit Cluster(const FaceMesh& mesh) : m_mesh(mesh) {}

    const std::vector<FaceIndex>& Faces() const { return m_faces; }
    bool IsTooLarge() const { return m_faces.size() > kMostFaces; }

    void Restart(NodeIndex seed) {
        for (const FaceIndex face : m_faces) {
            m_member[face] = false;
        }
        m_member.resize(m_mesh.FaceSlots());
        m_faces.clear();
        m_widened = 0;
        AddFacesAt(seed);
        AbsorbIrregularNodes(0);
    }

    void Widen() {
        const std::size_t count = m_faces.size();
        for (std::size_t i = std::exchange(m_widened, count); i < count; ++i) {
            ForEachFreeNode(m_faces[i], [&](NodeIndex node) { AddFacesAt(node); });
        }
        AbsorbIrregularNodes(count);
    }

    /// Lays the rim out on the lattice, turning at each node as a grid would. Empty unless that
    /// gives one closed loop that does not touch itself.
    Rim UnrollRim() const {
        const Corner first = FindRimSide();
        Rim rim;
        Cell cell{};
        int heading = 0;
        Corner side = first;
        do {
            rim.emplace_back(cell, m_mesh.NodeAt(side));
            cell = Moved(cell, kSteps[heading & 3]);
            heading += 2 - AdvanceAlongRim(side);
        } while (side != first);
        if (cell != Cell{} || heading != 4 || rim.size() != CountRimSides()) return {};
        if (Lattice(rim.begin(), rim.end()).size() != rim.size()) return {};
        return rim;
    }

private:
    template <class Visit>
    void ForEachFreeNode(FaceIndex face, Visit visit) const {
        m_mesh.ForEachCornerOf(face, [&](Corner corner) {
            if (m_mesh.IsFree(m_mesh.NodeAt(corner))) visit(m_mesh.NodeAt(corner));
        });
    }

    void AddFacesAt(NodeIndex node) {
        m_mesh.ForEachCornerAt(node, [&](Corner corner) {
            if (m_member[corner / 4]) return;
            m_member[corner / 4] = true;
            m_faces.push_back(corner / 4);
        });
    }

    void AbsorbIrregularNodes(std::size_t first) {
        for (std::size_t i = first; i < m_faces.size() && !IsTooLarge(); ++i) {
            ForEachFreeNode(m_faces[i], [&](NodeIndex node) {
                if (IsIrregular(m_mesh, node)) AddFacesAt(node);
            });
        }
    }

    bool IsOnRim(Corner side) const {
        const Corner twin = m_mesh.Twin(side);
        return twin == kNone || !m_member[twin / 4];
    }

    Corner FindRimSide() const {
        Corner found = kNone;
        for (auto face = m_faces.rbegin(); found == kNone; ++face) {
            m_mesh.ForEachCornerOf(*face, [&](Corner side) {
                if (IsOnRim(side)) found = side;
            });
        }
        return found;
    }

    std::size_t CountRimSides() const {
        std::size_t count = 0;
        for (const FaceIndex face : m_faces) {
            m_mesh.ForEachCornerOf(face, [&](Corner side) { count += IsOnRim(side); });
        }
        return count;
    }

    /// Goes on to the next side of the rim. Returns how many quads belong between the two.
    int AdvanceAlongRim(Corner& side) const {
        side = m_mesh.Next(side);
        const bool free = m_mesh.IsFree(m_mesh.NodeAt(side));
        double quads = 0;
        for (;; side = m_mesh.Next(m_mesh.Twin(side))) {
            quads += free ? 1 : m_mesh.Angle(side) / (std::numbers::pi / 2);
            if (IsOnRim(side)) return std::max(1, static_cast<int>(std::lround(quads)));
        }
    }

    const FaceMesh& m_mesh;
    std::vector<FaceIndex> m_faces;
    /// How many of the faces have had their neighbours added.
    std::size_t m_widened = 0;
    std::vector<bool> m_member;
};

/// The squares within a loop of lattice points, each named by its lowest corner.
std::vector<Cell> SquaresWithin(const Rim& rim) {
    std::vector<Cell> crossings;
    for (std::size_t i = 0; i < rim.size(); ++i) {
        const Cell from = rim[i].first;
        const Cell to = rim[(i + 1) % rim.size()].first;
        if (from[0] != to[0]) crossings.push_back(std::min(from, to));
    }
    std::sort(crossings.begin(), crossings.end());
    std::vector<Cell> squares;
    for (std::size_t i = 0; i < crossings.size(); i += 2) {
        for (Cell square = crossings[i]; square < crossings[i + 1]; ++square[1]) {
            squares.push_back(square);
        }
    }
    return squares;
}

/// The grid that takes a cluster's place.
class Patch {
public:
    Patch(FaceMesh& mesh, const Rim& rim)
        : m_mesh(mesh), m_lattice(rim.begin(), rim.end()), m_squares(SquaresWithin(rim)) {}

    /// False if the grid is too coarse, or the isolated nodes among the faces cannot all be kept.
    bool Replace(const std::vector<FaceIndex>& faces) {
        if (IsMuchCoarserThan(faces)) return false;
        for (const FaceIndex face : faces) {
            m_mesh.RemoveFace(face);
        }
        AddInnerNodes();
        if (!KeepIsolatedNodes(faces)) return false;
        for (const Cell& square : m_squares) {
            const auto at = [&](int up, int right) {
                return m_lattice.at(Moved(square, {up, right}));
            };
            m_mesh.AddFace({at(0, 0), at(0, 1), at(1, 1), at(1, 0)});
        }
        return true;
    }

private:
    bool IsMuchCoarserThan(const std::vector<FaceIndex>& faces) const {
        double squares = 0;
        for (const FaceIndex face : faces) {
            squares += m_mesh.IsTriangle(face) ? 0.5 : 1;
        }
        return static_cast<double>(m_squares.size()) < kLeastSquares * squares;
    }

    /// Each starts by completing a parallelogram, and then seeks the middle of all four.
    void AddInnerNodes() {
        for (const Cell& cell : m_squares) {
            if (m_lattice.contains(cell)) continue;
            const NodeIndex left = m_lattice.at(Moved(cell, {0, -1}));
            const NodeIndex below = m_lattice.at(Moved(cell, {-1, 0}));
            const NodeIndex diagonal = m_lattice.at(Moved(cell, {-1, -1}));
            m_lattice[cell] = m_mesh.AddNode(
                m_mesh.Position(left) + m_mesh.Position(below) - m_mesh.Position(diagonal),
                (m_mesh.Size(left) + m_mesh.Size(below)) / 2);
            m_inner.push_back(cell);
        }
        std::vector<std::pair<NodeIndex, Face>> stars;
        for (const Cell& cell : m_inner) {
            const auto at = [&](std::size_t k) { return m_lattice.at(Moved(cell, kSteps[k])); };
            stars.push_back({m_lattice.at(cell), {at(0), at(1), at(2), at(3)}});
        }
        for (int sweep = 0; sweep < kSpreadingSweeps; ++sweep) {
            for (const auto& [node, neighbours] : stars) {
                Vec sum;
                for (const NodeIndex neighbour : neighbours) {
                    sum += m_mesh.Position(neighbour);
                }
                m_mesh.MoveNode(node, 0.25 * sum);
            }
        }
    }

    /// Each takes the place of the nearest new node.
    bool KeepIsolatedNodes(const std::vector<FaceIndex>& faces) {
        for (const FaceIndex face : faces) {
            for (const NodeIndex node : m_mesh.Nodes(face)) {
                const auto isNode = [&](const auto& entry) { return entry.second == node; };
                if (m_mesh.IsFree(node) || std::any_of(m_lattice.begin(), m_lattice.end(), isNode))
                    continue;
                if (m_inner.empty()) return false;
                const auto distance = [&](Cell cell) {
                    return SquaredLength(m_mesh.Position(m_lattice.at(cell)) -
                                         m_mesh.Position(node));
                };
                const auto nearest =
                    std::min_element(m_inner.begin(), m_inner.end(),
                                     [&](Cell a, Cell b) { return distance(a) < distance(b); });
                m_lattice[*nearest] = node;
                m_inner.erase(nearest);
            }
        }
        return true;
    }

    FaceMesh& m_mesh;
    Lattice m_lattice;
    std::vector<Cell> m_squares;
    std::vector<Cell> m_inner;
};

bool TryToRegrid(Editor& editor, const Cluster& cluster) {
    const auto rim = cluster.UnrollRim();
    if (rim.empty()) return false;

    FaceMesh& mesh = editor.Mesh();
    const FaceMesh::Checkpoint start = mesh.Save();
    const FaceIndex firstNew = mesh.FaceSlots();
    const double limit = editor.Total() - Editor::kLeastGain;
    bool better = Patch(mesh, rim).Replace(cluster.Faces());
    if (better) {
        editor.RelaxFacesFrom(firstNew, kSmoothingSweeps);
        better = mesh.IsValid() && editor.Total() < limit;
    }
    if (!better) mesh.Restore(start);
    mesh.Commit();
    return better;
}

}  // namespace

void RegridClusters(Editor& editor) {
    const FaceMesh& mesh = editor.Mesh();
    Cluster cluster(mesh);
    std::vector<bool> tried(mesh.NodeCount());
    for (NodeIndex seed = 0; seed < tried.size(); ++seed) {
        if (tried[seed] || !mesh.IsFree(seed) || mesh.FacesAt(seed) == 0 ||
            !IsIrregular(mesh, seed) || IsBesideFootprint(mesh, seed))
            continue;
        cluster.Restart(seed);
        for (const FaceIndex face : cluster.Faces()) {
            for (const NodeIndex node : mesh.Nodes(face)) {
                if (node < tried.size()) tried[node] = true;
            }
        }
        for (int widenings = 0; !cluster.IsTooLarge(); ++widenings) {
            if (TryToRegrid(editor, cluster) || widenings == kMostWidenings) break;
            cluster.Widen();
        }
    }
}

}  // namespace Korva::MeshKit::Planar
