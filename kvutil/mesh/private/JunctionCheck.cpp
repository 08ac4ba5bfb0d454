#include "kvutil/mesh/private/JunctionCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>

#include "kvutil/mesh/private/Box.h"
#include "kvutil/mesh/private/Frame.h"
#include "kvutil/mesh/private/MemberRegions.h"
#include "kvutil/mesh/private/Parallel.h"
#include "kvutil/mesh/private/Proximity.h"
#include "kvutil/mesh/private/RegionIndex.h"

// A junction is judged on the meshes alone, as the analysis will see them: a node of one member
// that lies on an element of the other needs a node of the other at its place.

namespace Korva::Util::Mesh {
namespace {

using Point = Vec3<double>;

/// A line element, or a triangle of a shell element.
struct Piece {
    std::array<Point, 3> corners;
    bool isSegment;
    Box box;

    double Distance(const Point& p) const {
        const auto& [a, b, c] = corners;
        if (isSegment) return DistanceToSegment(p, a, b);
        const Point normal = Cross(b - a, c - a);
        const double area = Norm(normal);
        const auto inside = [&](const Point& from, const Point& to) {
            return Dot(Cross(to - from, p - from), normal) >= 0;
        };
        if (area > 0 && inside(a, b) && inside(b, c) && inside(c, a)) {
            return std::abs(Dot(p - a, normal)) / area;
        }
        return std::min(
            {DistanceToSegment(p, a, b), DistanceToSegment(p, b, c), DistanceToSegment(p, c, a)});
    }
};

/// Whether `p` lies within the tolerance of the area's plane and on one of its regions, which its
/// elements cover. Far cheaper than a look at the elements, and only those within it can touch.
bool NearArea(const Member& area, const Point& p, const Tolerance& tolerance) {
    return Frame::Of(area).GridOffset(p) <= tolerance.grid && OnArea(area, area.to2D(p));
}

/// The places of a member's vertices: a list of its own, or the vertices of a mesh that outlives
/// it.
class Positions {
public:
    Positions() = default;
    explicit Positions(std::vector<Point> own) : m_own(std::move(own)) {}
    explicit Positions(const std::vector<Vertex_3D>& vertices) : m_vertices(&vertices) {}

    std::size_t size() const { return m_vertices ? m_vertices->size() : m_own.size(); }
    const Point& operator[](std::size_t i) const {
        return m_vertices ? (*m_vertices)[i].position : m_own[i];
    }

private:
    std::vector<Point> m_own;
    const std::vector<Vertex_3D>* m_vertices = nullptr;
};

/// The elements of one mesh, whose vertices begin at `offset` in a member's positions.
struct ElementList {
    const std::vector<std::vector<int>>* elements;
    std::size_t offset;
};

/// A member's full mesh in model space: its nodes sorted along x and, when first asked for, its
/// elements sorted by where they begin along x. Most nodes meet a node of the other member at once,
/// so the elements are rarely needed.
class MemberMesh {
public:
    MemberMesh() = default;

    /// `area` is the member of an area's mesh; it must outlive this.
    MemberMesh(Positions positions, std::vector<ElementList> lists, const Member* area,
               std::shared_ptr<const Mesh3D> owned = nullptr)
        : m_area(area),
          m_positions(std::move(positions)),
          m_lists(std::move(lists)),
          m_owned(std::move(owned)),
          m_once(std::make_unique<std::once_flag>()),
          m_areaMutex(std::make_unique<std::mutex>()) {
        std::vector<char> used(m_positions.size(), 0);
        for (const ElementList& list : m_lists) {
            for (const std::vector<int>& element : *list.elements) {
                for (const int index : element) {
                    used[list.offset + index] = 1;
                }
            }
        }
        for (std::size_t i = 0; i < m_positions.size(); ++i) {
            if (!used[i]) continue;
            m_nodes.push_back(m_positions[i]);
            m_box.Include(m_positions[i]);
        }
        std::sort(m_nodes.begin(), m_nodes.end(), ByX);
        BuildCells();
    }

    /// Calls `visit` for every node in the box.
    template <class Visit>
    void ForEachNodeIn(const Box& box, const Visit& visit) const {
        if (m_nodes.empty() || !box.Meets(m_box)) return;
        const auto inner = [](const Point& a, const Point& b, const auto& pick) {
            return Point{pick(a.x, b.x), pick(a.y, b.y), pick(a.z, b.z)};
        };
        const Cell low =
            CellOf(inner(box.low, m_box.low, [](double a, double b) { return std::max(a, b); }));
        const Cell high =
            CellOf(inner(box.high, m_box.high, [](double a, double b) { return std::min(a, b); }));
        // Whichever is less work: a search in each cell, or a look at each node in the strip.
        const auto cells = (high[0] - low[0] + 1) * (high[1] - low[1] + 1) * (high[2] - low[2] + 1);
        const auto first = std::lower_bound(m_nodes.begin(), m_nodes.end(), box.low, ByX);
        const auto last = std::upper_bound(first, m_nodes.end(), box.high, ByX);
        if (cells * kSearchCost >= last - first) {
            for (auto p = first; p != last; ++p) {
                if (box.Contains(*p)) visit(*p);
            }
            return;
        }
        for (long long x = low[0]; x <= high[0]; ++x) {
            for (long long y = low[1]; y <= high[1]; ++y) {
                for (long long z = low[2]; z <= high[2]; ++z) {
                    const auto [first, last] = std::equal_range(
                        m_cells.begin(), m_cells.end(), std::pair{Key({x, y, z}), 0},
                        [](const auto& a, const auto& b) { return a.first < b.first; });
                    for (auto entry = first; entry != last; ++entry) {
                        const Point& p = m_nodes[entry->second];
                        if (box.Contains(p)) visit(p);
                    }
                }
            }
        }
    }

    const Box& Bounds() const { return m_box; }

    /// Looks in the cells near `p`, not along a strip of the whole member.
    bool HasNodeNear(const Point& p, double distance) const {
        // Twice as wide as needed, so that no rounding of the box can leave a node out.
        bool found = false;
        ForEachNodeIn(Box::Round(p, p).Grown(2 * distance),
                      [&](const Point& q) { found = found || Norm(q - p) <= distance; });
        return found;
    }

    /// Asked from many threads at once.
    bool Touches(const Point& p, const Tolerance& tolerance) const {
        if (m_area && !OnOwnArea(p, tolerance)) return false;
        const double distance = tolerance.length;
        std::call_once(*m_once, [this] { BuildPieces(); });
        const Box near = Box::Round(p, p).Grown(distance);
        const auto first =
            std::lower_bound(m_pieces.begin(), m_pieces.end(), p.x - distance - m_widest,
                             [](const Piece& piece, double x) { return piece.box.low.x < x; });
        for (auto piece = first; piece != m_pieces.end() && piece->box.low.x <= near.high.x;
             ++piece) {
            if (piece->box.Meets(near) && piece->Distance(p) <= distance) return true;
        }
        return false;
    }

private:
    using Cell = std::array<long long, 3>;

    /// A slab round many column footprints has many voids: its regions answer from an index,
    /// which answers one question at a time.
    bool OnOwnArea(const Point& p, const Tolerance& tolerance) const {
        if (Frame::Of(*m_area).GridOffset(p) > tolerance.grid) return false;
        const std::lock_guard lock(*m_areaMutex);
        if (!m_areaIndex) m_areaIndex = std::make_unique<IndexedRegions>(m_area->regions);
        return NearArea(*m_area, p, tolerance);
    }

    /// A search in the cells costs about as much as a look at this many nodes.
    static constexpr long long kSearchCost = 16;

    /// Cells along each axis, at most: a key holds three such numbers.
    static constexpr long long kCellsAlong = 1 << 20;

    static bool ByX(const Point& a, const Point& b) { return a.x < b.x; }

    static std::uint64_t Key(const Cell& cell) {
        return (static_cast<std::uint64_t>(cell[0]) << 42) |
               (static_cast<std::uint64_t>(cell[1]) << 21) | static_cast<std::uint64_t>(cell[2]);
    }

    Cell CellOf(const Point& p) const {
        const auto along = [&](double value, double low) {
            const double cell = std::floor((value - low) / m_cellSize);
            return static_cast<long long>(std::clamp(cell, 0.0, double{kCellsAlong - 1}));
        };
        return {along(p.x, m_box.low.x), along(p.y, m_box.low.y), along(p.z, m_box.low.z)};
    }

    /// Cells about as wide as the space between nodes, so that one holds a few.
    void BuildCells() {
        const Point extent = m_box.high - m_box.low;
        const double largest = std::max({extent.x, extent.y, extent.z});
        const double spacing = std::sqrt(extent.x * extent.y + extent.y * extent.z +
                                         extent.z * extent.x + largest * largest) /
                               std::sqrt(static_cast<double>(m_nodes.size()));
        m_cellSize = std::max({spacing, largest / (kCellsAlong - 1), 1e-300});
        for (std::size_t i = 0; i < m_nodes.size(); ++i) {
            m_cells.emplace_back(Key(CellOf(m_nodes[i])), static_cast<int>(i));
        }
        std::sort(m_cells.begin(), m_cells.end());
    }

    void BuildPieces() const {
        for (const ElementList& list : m_lists) {
            for (const std::vector<int>& element : *list.elements) {
                const auto corner = [&](std::size_t k) {
                    return m_positions[list.offset + element[k]];
                };
                if (element.size() == 2) {
                    Add({corner(0), corner(1), corner(1)}, true);
                } else if (element.size() >= 3) {
                    Add({corner(0), corner(1), corner(2)}, false);
                    if (element.size() == 4) Add({corner(2), corner(3), corner(0)}, false);
                }
            }
        }
        std::sort(m_pieces.begin(), m_pieces.end(),
                  [](const Piece& a, const Piece& b) { return a.box.low.x < b.box.low.x; });
    }

    void Add(const std::array<Point, 3>& corners, bool isSegment) const {
        Piece& piece = m_pieces.emplace_back(Piece{corners, isSegment, {}});
        for (const Point& corner : corners) {
            piece.box.Include(corner);
        }
        m_widest = std::max(m_widest, piece.box.high.x - piece.box.low.x);
    }

    const Member* m_area = nullptr;
    Positions m_positions;
    std::vector<ElementList> m_lists;
    std::shared_ptr<const Mesh3D> m_owned;  ///< A line's mesh, which the lists and positions use.
    std::vector<Point> m_nodes;
    Box m_box;
    double m_cellSize = 1;
    std::vector<std::pair<std::uint64_t, int>> m_cells;  ///< Sorted, with the index of each node.

    std::unique_ptr<std::once_flag> m_once;
    std::unique_ptr<std::mutex> m_areaMutex;
    mutable std::unique_ptr<IndexedRegions> m_areaIndex;
    mutable std::vector<Piece> m_pieces;
    mutable double m_widest = 0;
};

MemberMesh AreaMesh(const Member& area, const Mesher& mesher) {
    std::vector<Point> positions;
    std::vector<ElementList> lists;
    for (const std::uint64_t key : area.fullKeys) {
        const Mesh2D& mesh = mesher.GetMesh2D(key);
        lists.push_back({&mesh.elements, positions.size()});
        for (const Vertex_2D& vertex : mesh.vertices) {
            positions.push_back(area.to3D(vertex).position);
        }
    }
    return {Positions(std::move(positions)), std::move(lists), &area};
}

MemberMesh LineMesh(const Member& line, const Mesher& mesher) {
    auto mesh = std::make_shared<const Mesh3D>(mesher.GenerateMesh(line.poly, line.group));
    const auto group = mesh->groups.find(line.group);
    if (group == mesh->groups.end()) return {};
    return {Positions(mesh->vertices), {{&group->second.elements, 0}}, nullptr, mesh};
}

/// A member that has its id to itself has its mesh, and no other, in the slot, which must outlive
/// what this returns.
MemberMesh SlotMesh(const Member& member, const Mesh3D& slot) {
    const auto group = slot.groups.find(member.group);
    if (group == slot.groups.end()) return {};
    return {Positions(slot.vertices),
            {{&group->second.elements, 0}},
            member.type == Member::kArea ? &member : nullptr};
}

/// The nodes of `a` that lie on an element of `b` and meet no node of it.
std::vector<Point> LoneNodes(const MemberMesh& a, const MemberMesh& b, const Tolerance& tolerance) {
    const Box reach = b.Bounds().Grown(tolerance.length);
    std::vector<Point> lone;
    a.ForEachNodeIn(reach, [&](const Point& p) {
        if (!b.HasNodeNear(p, tolerance.length) && b.Touches(p, tolerance)) lone.push_back(p);
    });
    return lone;
}

}  // namespace

void ReportOpenJunctions(const Model& model, const IntersectionQueue& joined, const Mesher& mesher,
                         const Tolerance& tolerance,
                         std::map<unsigned int, std::array<Mesh3D, 3>>& meshes) {
    const std::vector<Member>& members = model.members;
    std::vector<char> checked(members.size(), 0);
    for (const auto& [a, b] : joined) {
        checked[a] = checked[b] = 1;
    }
    std::vector<int> indices(members.size());
    for (std::size_t i = 0; i < indices.size(); ++i) {
        indices[i] = static_cast<int>(i);
    }
    std::map<unsigned int, int> sharing;  // members for each id
    for (const Member& member : members) {
        ++sharing[member.id];
    }
    std::vector<MemberMesh> full = ParallelMap(indices, [&](int i) {
        const Member& member = members[i];
        const Mesh3D& assembled = meshes.at(member.id)[0];
        if (!checked[i]) return MemberMesh();
        if (sharing.at(member.id) == 1) return SlotMesh(member, assembled);
        return member.type == Member::kArea ? AreaMesh(member, mesher) : LineMesh(member, mesher);
    });

    auto lone = ParallelMap(joined, [&](const std::pair<int, int>& pair) {
        const auto [a, b] = pair;
        return std::array{LoneNodes(full[a], full[b], tolerance),
                          LoneNodes(full[b], full[a], tolerance)};
    });
    for (std::size_t k = 0; k < joined.size(); ++k) {
        const Member& a = members[joined[k].first];
        const Member& b = members[joined[k].second];
        for (const std::vector<Point>& side : lone[k]) {
            for (const Point& p : side) {
                meshes.at(a.id)[0].openJunctions.push_back({b.id, p});
                meshes.at(b.id)[0].openJunctions.push_back({a.id, p});
            }
        }
    }
    ParallelRelease(lone);
    ParallelRelease(full);
}

}  // namespace Korva::Util::Mesh
