// A host merges the nodes of a mesh that lie within the tolerance. Where two constraints cross or
// pass each other at a narrow angle, the planar mesher may place a node that close to a corner of
// its own element, or divide both lines at places that close, and the host's merge would then
// collapse the element. Such a node is joined to that corner here.

#include "kvutil/mesh/private/CloseCorners.h"

#include <algorithm>
#include <array>
#include <cstdlib>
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

/// Whether `a` and `b` are both corners of `element`, but not next to each other.
bool OppositeCorners(const Element& element, int a, int b) {
    const auto at = [&](int corner) { return std::find(element.begin(), element.end(), corner); };
    const auto first = at(a);
    const auto second = at(b);
    if (first == element.end() || second == element.end()) return false;
    const auto apart = std::abs(first - second);
    return apart != 1 && apart != std::ssize(element) - 1;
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
    Joiner(Mesh2D& mesh, const std::vector<NodeHold>& holds, long long separation)
        : m_mesh(mesh),
          m_holds(holds),
          m_limit(static_cast<Wide>(separation) * separation),
          m_elementsOf(mesh.vertices.size()) {
        m_holds.resize(mesh.vertices.size(), NodeHold::Inside);
        for (int e = 0; e < static_cast<int>(mesh.elements.size()); ++e) {
            for (const int corner : mesh.elements[e]) {
                m_elementsOf[corner].push_back(e);
            }
        }
    }

    void Run() {
        for (int node = 0; node < static_cast<int>(m_holds.size()); ++node) {
            if (m_holds[node] != NodeHold::Fixed) TryToJoin(node);
        }
        Compact();
    }

    /// Lists each pair of corners of one element that are still close, once.
    int RecordCrowdedCorners() {
        std::vector<std::array<int, 2>> pairs;
        for (const Element& element : m_mesh.elements) {
            for (std::size_t i = 0; i < element.size(); ++i) {
                for (std::size_t j = i + 1; j < element.size(); ++j) {
                    if (Close(element[i], element[j])) {
                        pairs.push_back(
                            {std::min(element[i], element[j]), std::max(element[i], element[j])});
                    }
                }
            }
        }
        std::sort(pairs.begin(), pairs.end());
        pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
        m_mesh.crowdedCorners = std::move(pairs);
        return static_cast<int>(m_mesh.crowdedCorners.size());
    }

private:
    bool Close(int a, int b) const {
        return DistanceSquared(m_mesh.vertices[a], m_mesh.vertices[b]) <= m_limit;
    }

    /// Whether `node` may join `target`: one held more firmly, or alike and earlier.
    bool MayJoin(int node, int target) const {
        return m_holds[target] < m_holds[node] ||
               (m_holds[target] == m_holds[node] && target < node);
    }

    /// The other corners of the node's elements that it may join, nearest first.
    std::vector<int> Targets(int node) const {
        std::vector<int> found;
        for (const int e : m_elementsOf[node]) {
            for (const int corner : m_mesh.elements[e]) {
                if (corner != node && MayJoin(node, corner) && Close(node, corner) &&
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
        for (const int target : Targets(node)) {
            if (Join(node, target)) return;
        }
    }

    /// Joins `node` to `target` if every element round it stays sound.
    bool Join(int node, int target) {
        std::vector<Element> changed;
        for (const int e : m_elementsOf[node]) {
            // Across the diagonal of a quadrilateral, the half left behind would lie over the
            // elements that the node's others become.
            if (OppositeCorners(m_mesh.elements[e], node, target)) return false;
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
        for (int& end : m_mesh.boundaryEdges) {
            if (end == node) end = target;
        }
        m_elementsOf[node].clear();
        m_joined.push_back(node);
        return true;
    }

    /// Drops the elements that went, the edges of no length and the nodes that were joined.
    void Compact() {
        if (m_joined.empty()) return;
        std::vector<Element> kept;
        for (Element& element : m_mesh.elements) {
            if (!element.empty()) kept.push_back(std::move(element));
        }
        std::sort(m_joined.begin(), m_joined.end());
        std::vector<int> renumbered(m_mesh.vertices.size(), -1);
        std::vector<Vertex_2D> vertices;
        int below = 0;  // joined nodes below the input count
        for (int node = 0, gone = 0; node < static_cast<int>(m_mesh.vertices.size()); ++node) {
            if (gone < static_cast<int>(m_joined.size()) && m_joined[gone] == node) {
                ++gone;
                below += node < m_mesh.inputNodeCount ? 1 : 0;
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
        std::vector<int> edges;
        for (std::size_t k = 0; k + 1 < m_mesh.boundaryEdges.size(); k += 2) {
            const int a = m_mesh.boundaryEdges[k];
            const int b = m_mesh.boundaryEdges[k + 1];
            if (a == b) continue;
            edges.push_back(renumbered[a]);
            edges.push_back(renumbered[b]);
        }
        m_mesh.boundaryEdges = std::move(edges);
        m_mesh.vertices = std::move(vertices);
        m_mesh.elements = std::move(kept);
        m_mesh.inputNodeCount -= below;
    }

    Mesh2D& m_mesh;
    std::vector<NodeHold> m_holds;
    Wide m_limit;
    std::vector<std::vector<int>> m_elementsOf;
    std::vector<int> m_joined;
};

}  // namespace

int JoinCloseCorners(Mesh2D& mesh, const std::vector<NodeHold>& holds, long long separation) {
    if (separation <= 0) return 0;
    Joiner joiner(mesh, holds, separation);
    joiner.Run();
    return joiner.RecordCrowdedCorners();
}

}  // namespace Korva::Util::Mesh
