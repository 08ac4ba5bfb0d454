#include "kvutil/mesh/private/JunctionCheck.h"

#include <algorithm>
#include <set>

#include "kvutil/mesh/private/Box.h"
#include "kvutil/mesh/private/Lists.h"
#include "kvutil/mesh/private/Parallel.h"
#include "kvutil/mesh/private/Proximity.h"

// A junction is judged on the meshes alone, as the analysis will see them: a node of one member
// that lies on an element of the other needs a node of the other at its place.

namespace Korva::Util::Mesh {
namespace {

using Point = Vec3<double>;

/// A line element, or a triangle of a shell element.
struct Piece {
    std::vector<Point> corners;  ///< Two or three.
    Box box;

    double Distance(const Point& p) const {
        if (corners.size() == 2) return DistanceToSegment(p, corners[0], corners[1]);
        const Point& a = corners[0];
        const Point& b = corners[1];
        const Point& c = corners[2];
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

/// A member's full mesh in model space: its nodes sorted along x, and its elements by where they
/// begin along x.
class MemberMesh {
public:
    MemberMesh() = default;

    MemberMesh(const std::vector<Point>& vertices, const std::vector<std::vector<int>>& elements) {
        std::set<int> used;
        for (const std::vector<int>& element : elements) {
            used.insert(element.begin(), element.end());
            const auto corner = [&](std::size_t k) {
                return vertices[element[k % element.size()]];
            };
            if (element.size() == 2) {
                Add({corner(0), corner(1)});
            } else if (element.size() >= 3) {
                Add({corner(0), corner(1), corner(2)});
                if (element.size() == 4) Add({corner(2), corner(3), corner(0)});
            }
        }
        for (const int index : used) {
            m_nodes.push_back(vertices[index]);
            m_box.Include(vertices[index]);
        }
        std::sort(m_nodes.begin(), m_nodes.end(), ByX);
        std::sort(m_pieces.begin(), m_pieces.end(),
                  [](const Piece& a, const Piece& b) { return a.box.low.x < b.box.low.x; });
    }

    const std::vector<Point>& Nodes() const { return m_nodes; }
    const Box& Bounds() const { return m_box; }

    bool HasNodeNear(const Point& p, double distance) const {
        const auto first =
            std::lower_bound(m_nodes.begin(), m_nodes.end(), Point{p.x - distance, 0, 0}, ByX);
        for (auto q = first; q != m_nodes.end() && q->x <= p.x + distance; ++q) {
            if (Norm(*q - p) <= distance) return true;
        }
        return false;
    }

    bool Touches(const Point& p, double distance) const {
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
    static bool ByX(const Point& a, const Point& b) { return a.x < b.x; }

    void Add(std::vector<Point> corners) {
        Piece& piece = m_pieces.emplace_back();
        for (const Point& corner : corners) {
            piece.box.Include(corner);
        }
        piece.corners = std::move(corners);
        m_widest = std::max(m_widest, piece.box.high.x - piece.box.low.x);
    }

    std::vector<Point> m_nodes;
    std::vector<Piece> m_pieces;
    Box m_box;
    double m_widest = 0;
};

MemberMesh AreaMesh(const Member& area, const Mesher& mesher) {
    std::vector<Point> vertices;
    std::vector<std::vector<int>> elements;
    for (const std::uint64_t key : area.fullKeys) {
        const Mesh2D& mesh = mesher.GetMesh2D(key);
        const int offset = static_cast<int>(vertices.size());
        for (const Vertex_2D& vertex : mesh.vertices) {
            vertices.push_back(area.to3D(vertex).position);
        }
        for (const std::vector<int>& element : mesh.elements) {
            elements.push_back(Shifted(element, offset));
        }
    }
    return {vertices, elements};
}

MemberMesh LineMesh(const Member& line, const Mesher& mesher) {
    const Mesh3D mesh = mesher.GenerateMesh(line.poly, line.group);
    const auto group = mesh.groups.find(line.group);
    if (group == mesh.groups.end()) return {};
    return {Map(mesh.vertices, [](const Vertex_3D& vertex) { return vertex.position; }),
            group->second.elements};
}

/// The nodes of `a` that lie on an element of `b` and meet no node of it.
std::vector<Point> LoneNodes(const MemberMesh& a, const MemberMesh& b, double tolerance) {
    const Box reach = b.Bounds().Grown(tolerance);
    std::vector<Point> lone;
    for (const Point& p : a.Nodes()) {
        if (reach.Contains(p) && b.Touches(p, tolerance) && !b.HasNodeNear(p, tolerance)) {
            lone.push_back(p);
        }
    }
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
    const std::vector<MemberMesh> full = ParallelMap(indices, [&](int i) {
        const Member& member = members[i];
        if (!checked[i]) return MemberMesh();
        return member.type == Member::kArea ? AreaMesh(member, mesher) : LineMesh(member, mesher);
    });

    const auto lone = ParallelMap(joined, [&](const std::pair<int, int>& pair) {
        const auto [a, b] = pair;
        return std::array{LoneNodes(full[a], full[b], tolerance.length),
                          LoneNodes(full[b], full[a], tolerance.length)};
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
}

}  // namespace Korva::Util::Mesh
