/*
 * Meshes a planar region in stages: its edges become a graph, the graph a triangulation, and the
 * elements made from these are gathered into one mesh. Unless coarse triangles are wanted, grids
 * are laid first, and free meshing runs only if some of the inside is left. Parts number corners
 * by graph vertex and then by their own new nodes, which the assembler turns into mesh node
 * indices.
 */
#include "meshkit/PlanarMesher.h"

#include "meshkit/planar/EdgeGraph.h"
#include "meshkit/planar/FreeMesher.h"
#include "meshkit/planar/GridPatches.h"
#include "meshkit/planar/Pairing.h"

namespace Korva::MeshKit {
namespace {

using namespace Planar;

/// Cuts every quad along its shorter diagonal.
void SplitQuads(const EdgeGraph& graph, MeshPart& part) {
    const auto at = [&](NodeIndex node) { return part.Position(graph, node); };
    // Without this, rounding would choose the diagonal of each rectangle.
    constexpr double kClearlyShorter = 0.99;
    std::vector<Face> triangles;
    for (Face quad : part.elements) {
        // The cut below joins corners 0 and 2, so turning the quad by one place selects the
        // diagonal 1-3 and keeps the winding. With 1-3 at 0.995 and 0-2 at 1 the quad stays as it
        // is.
        if (Length(at(quad[1]) - at(quad[3])) <
            kClearlyShorter * Length(at(quad[0]) - at(quad[2]))) {
            std::rotate(quad.begin(), quad.begin() + 1, quad.end());
        }
        triangles.push_back({quad[0], quad[1], quad[2], kNoNode});
        triangles.push_back({quad[0], quad[2], quad[3], kNoNode});
    }
    part.elements = std::move(triangles);
}

/// Gathers the parts' elements, and gives a node to each new point that they use.
class Assembler {
public:
    Assembler(const EdgeGraph& graph, PlanarMesh& mesh) : m_graph(graph), m_mesh(mesh) {
        for (const EdgeGraph::Vertex& vertex : graph.vertices) {
            m_nodeOf.push_back(vertex.node);
        }
    }

    void Add(const MeshPart& part) {
        m_mesh.nodes.reserve(m_mesh.nodes.size() + part.newNodes.size());
        m_mesh.elements.reserve(m_mesh.elements.size() + part.elements.size());
        const std::size_t count = m_graph.vertices.size();
        // Every part numbers its new nodes from the vertex count: with 10 vertices, the first is
        // 10 each time. The previous part's entries are therefore dropped, while those of the
        // vertices stay, so that parts share a crossing's node.
        m_nodeOf.resize(count);
        m_nodeOf.resize(count + part.newNodes.size(), kNoNode);
        for (Face element : part.elements) {
            for (NodeIndex& corner : element) {
                if (corner == kNoNode) continue;
                if (m_nodeOf[corner] == kNoNode) {
                    m_nodeOf[corner] = static_cast<NodeIndex>(m_mesh.nodes.size());
                    m_mesh.nodes.push_back(m_graph.frame.ToWorld(part.Position(m_graph, corner)));
                }
                corner = m_nodeOf[corner];
            }
            m_mesh.elements.push_back(element);
        }
    }

    /// After the elements, since a crossing has a node only if one of them uses it.
    void AddEdges() {
        for (const auto& [from, to] : m_graph.pieces) {
            if (m_nodeOf[from] == kNoNode) {
                // The piece before ended at this unused crossing and left kNoNode as its edge's
                // end. Pieces 4-9 and 9-5 with 9 unused thus give one edge from 4 to 5, which
                // relies on the pieces of an edge being consecutive.
                m_mesh.edges.back()[1] = m_nodeOf[to];
            } else {
                m_mesh.edges.push_back({m_nodeOf[from], m_nodeOf[to]});
            }
        }
    }

private:
    const EdgeGraph& m_graph;
    PlanarMesh& m_mesh;
    std::vector<NodeIndex> m_nodeOf;
};

bool HasInside(const Triangulation& triangulation) {
    bool found = false;
    triangulation.ForEachInsideSide([&](Side) { found = true; });
    return found;
}

}  // namespace

PlanarMesh MeshPlanarRegion(const PlanarRegion& region, PlanarElements kind) {
    const std::optional<EdgeGraph> graph = BuildEdgeGraph(region);
    if (!graph) return {region.nodes, {}, RegionEdges(region)};

    PlanarMesh mesh{region.nodes, {}, {}};
    Triangulation triangulation(*graph);
    Assembler assembler(*graph, mesh);
    if (kind == PlanarElements::CoarseTriangles) {
        assembler.Add({{}, InsideTriangles(triangulation)});
    } else {
        const bool quads = kind == PlanarElements::QuadDominant;
        MeshPart grids = FillGridPatches(*graph, triangulation, MostSquares(quads));
        // Only the grids need cutting, since MeshFreely is told which kind to make.
        if (!quads) SplitQuads(*graph, grids);
        assembler.Add(grids);
        if (HasInside(triangulation)) assembler.Add(MeshFreely(*graph, triangulation, quads));
    }
    assembler.AddEdges();
    return mesh;
}

}  // namespace Korva::MeshKit
