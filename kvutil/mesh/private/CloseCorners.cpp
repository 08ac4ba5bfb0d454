// A host merges the nodes of a mesh that lie within the tolerance. In a narrow wedge between two
// constraints, the planar mesher may place a node that close to a corner of its own element, which
// the host's merge would then collapse. Such a node is joined to that corner here.

#include "kvutil/mesh/private/CloseCorners.h"

#include <algorithm>
#include <vector>

namespace Korva::Util::Mesh {
namespace {

/// Wide enough for a product of two grid coordinates, exactly.
__extension__ using Wide = __int128;
using Element = std::vector<int>;

Wide DistanceSquared(const Vertex_2D& a, const Vertex_2D& b) {
    const Wide dx = static_cast<Wide>(a.position.X) - b.position.X;
    const Wide dy = static_cast<Wide>(a.position.Y) - b.position.Y;
    return dx * dx + dy * dy;
}

/// Twice the signed area of the turn from `a` through `b` to `c`.
Wide Turn(const Vertex_2D& a, const Vertex_2D& b, const Vertex_2D& c) {
    const Wide abx = static_cast<Wide>(b.position.X) - a.position.X;
    const Wide aby = static_cast<Wide>(b.position.Y) - a.position.Y;
    const Wide bcx = static_cast<Wide>(c.position.X) - b.position.X;
    const Wide bcy = static_cast<Wide>(c.position.Y) - b.position.Y;
    return abx * bcy - aby * bcx;
}

/// The corners of `element` with `from` replaced by `to`, without repeats.
Element Replaced(const Element& element, int from, int to) {
    Element corners;
    for (const int corner : element) {
        const int node = corner == from ? to : corner;
        if (std::find(corners.begin(), corners.end(), node) == corners.end()) {
            corners.push_back(node);
        }
    }
    return corners;
}

bool ConvexCounterClockwise(const std::vector<Vertex_2D>& vertices, const Element& element) {
    const std::size_t n = element.size();
    for (std::size_t k = 0; k < n; ++k) {
        const Vertex_2D& a = vertices[element[k]];
        const Vertex_2D& b = vertices[element[(k + 1) % n]];
        const Vertex_2D& c = vertices[element[(k + 2) % n]];
        if (Turn(a, b, c) <= 0) return false;
    }
    return true;
}

class Joiner {
public:
    Joiner(Mesh2D& mesh, long long separation)
        : m_mesh(mesh),
          m_limit(static_cast<Wide>(separation) * separation),
          m_elementsOf(mesh.vertices.size()),
          m_fixed(mesh.vertices.size(), false) {
        for (int e = 0; e < static_cast<int>(mesh.elements.size()); ++e) {
            for (const int corner : mesh.elements[e]) {
                m_elementsOf[corner].push_back(e);
            }
        }
        const int input = std::clamp(mesh.inputNodeCount, 0, static_cast<int>(m_fixed.size()));
        std::fill(m_fixed.begin(), m_fixed.begin() + input, true);
        for (const int node : mesh.boundaryEdges) {
            m_fixed[node] = true;
        }
    }

    void Run() {
        for (int node = 0; node < static_cast<int>(m_fixed.size()); ++node) {
            if (!m_fixed[node]) TryToJoin(node);
        }
        Compact();
    }

    int CloseElements() const {
        int count = 0;
        for (const Element& element : m_mesh.elements) {
            count += HasCloseCorners(element) ? 1 : 0;
        }
        return count;
    }

private:
    bool Close(int a, int b) const {
        return DistanceSquared(m_mesh.vertices[a], m_mesh.vertices[b]) <= m_limit;
    }

    bool HasCloseCorners(const Element& element) const {
        for (std::size_t i = 0; i < element.size(); ++i) {
            for (std::size_t j = i + 1; j < element.size(); ++j) {
                if (Close(element[i], element[j])) return true;
            }
        }
        return false;
    }

    /// The other corners of the node's elements that lie close to it, nearest first.
    std::vector<int> CloseNeighbours(int node) const {
        std::vector<int> found;
        for (const int e : m_elementsOf[node]) {
            for (const int corner : m_mesh.elements[e]) {
                if (corner != node && Close(node, corner) &&
                    std::find(found.begin(), found.end(), corner) == found.end()) {
                    found.push_back(corner);
                }
            }
        }
        const auto distance = [&](int other) {
            return DistanceSquared(m_mesh.vertices[node], m_mesh.vertices[other]);
        };
        std::sort(found.begin(), found.end(), [&](int a, int b) {
            const Wide da = distance(a), db = distance(b);
            return da != db ? da < db : a < b;
        });
        return found;
    }

    void TryToJoin(int node) {
        for (const int target : CloseNeighbours(node)) {
            if (Join(node, target)) return;
        }
    }

    /// Joins `node` to `target` if every element round it stays sound.
    bool Join(int node, int target) {
        std::vector<Element> changed;
        for (const int e : m_elementsOf[node]) {
            Element corners = Replaced(m_mesh.elements[e], node, target);
            if (corners.size() >= 3 && !ConvexCounterClockwise(m_mesh.vertices, corners)) {
                return false;
            }
            changed.push_back(std::move(corners));
        }
        for (std::size_t k = 0; k < changed.size(); ++k) {
            const int e = m_elementsOf[node][k];
            m_mesh.elements[e] = changed[k].size() >= 3 ? std::move(changed[k]) : Element{};
            if (!m_mesh.elements[e].empty() &&
                std::find(m_elementsOf[target].begin(), m_elementsOf[target].end(), e) ==
                    m_elementsOf[target].end()) {
                m_elementsOf[target].push_back(e);
            }
        }
        m_elementsOf[node].clear();
        m_joined.push_back(node);
        return true;
    }

    /// Drops the elements that went and the nodes that were joined.
    void Compact() {
        if (m_joined.empty()) return;
        std::vector<Element> kept;
        for (Element& element : m_mesh.elements) {
            if (!element.empty()) kept.push_back(std::move(element));
        }
        std::sort(m_joined.begin(), m_joined.end());
        std::vector<int> renumbered(m_mesh.vertices.size(), -1);
        std::vector<Vertex_2D> vertices;
        for (int node = 0, gone = 0; node < static_cast<int>(m_mesh.vertices.size()); ++node) {
            if (gone < static_cast<int>(m_joined.size()) && m_joined[gone] == node) {
                ++gone;
                continue;
            }
            renumbered[node] = static_cast<int>(vertices.size());
            vertices.push_back(m_mesh.vertices[node]);
        }
        for (Element& element : kept) {
            for (int& corner : element) {
                corner = renumbered[corner];
            }
        }
        for (int& node : m_mesh.boundaryEdges) {
            node = renumbered[node];
        }
        m_mesh.vertices = std::move(vertices);
        m_mesh.elements = std::move(kept);
    }

    Mesh2D& m_mesh;
    Wide m_limit;
    std::vector<std::vector<int>> m_elementsOf;
    std::vector<bool> m_fixed;
    std::vector<int> m_joined;
};

}  // namespace

int JoinCloseCorners(Mesh2D& mesh, long long separation) {
    if (separation <= 0) return 0;
    Joiner joiner(mesh, separation);
    joiner.Run();
    return joiner.CloseElements();
}

}  // namespace Korva::Util::Mesh
