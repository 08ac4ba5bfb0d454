#include "meshkit/planar/FreeMesher.h"

#include "meshkit/planar/CleanUp.h"
#include "meshkit/planar/DirectionField.h"
#include "meshkit/planar/NodePlacement.h"
#include "meshkit/planar/Pairing.h"
#include "meshkit/planar/Standard.h"

namespace Korva::MeshKit::Planar {
namespace {

// The first suits nearly every region. The others differ enough to give quite another mesh.
// clang-format off
constexpr Recipe kRecipes[] = {
    // growth  core  spacing  triangle  poor
    {0.20,     {3},  0.66,    0.25,     0.20},
    {0.35,     {3},  0.70,    0.10,     0.08},
    {0.15,     {4},  0.60,    0.10,     0.08},
    {0.50,     {2},  0.75,    0.15,     0.08},
    {0.25,     {3},  0.55,    0.05,     0.05},
    {0.10,     {4},  0.64,    0.20,     0.05},
    {0.30,     {3},  0.80,    0.05,     0.05},
    {0.20,     {2},  0.72,    0.40,     0.05},
};
// clang-format on

/// No further attempt starts once this many elements have been made. A large mesh gains little
/// from one, since its figures are means over many places.
constexpr std::size_t kAttemptBudget = 5000;

FaceMesh MakeRoughMesh(const EdgeGraph& graph, Triangulation triangulation, const Recipe& recipe,
                       bool quads) {
    std::vector<double> sizes;
    std::vector<PlacedNode> nodes;
    {
        const SizeField field = BuildSizeField(graph, triangulation, recipe);
        sizes.assign(field.sizes.begin(), field.sizes.begin() + triangulation.Points().size());
        nodes = PlaceNodes(graph, field, BuildDirectionField(field), recipe);
    }
    InsertNodes(nodes, triangulation, sizes);
    return {graph, triangulation.Points(), sizes,
            quads ? PairTriangles(triangulation, graph.tolerance) : InsideTriangles(triangulation)};
}

MeshPart Finish(const EdgeGraph& graph, const FaceMesh& mesh) {
    MeshPart part{{}, mesh.Faces()};
    for (auto node = static_cast<NodeIndex>(graph.vertices.size()); node < mesh.NodeCount();
         ++node) {
        part.newNodes.push_back(mesh.Position(node));
    }
    return part;
}

}  // namespace

MeshPart MeshFreely(const EdgeGraph& graph, const Triangulation& triangulation, bool quads) {
    const Standard standard(graph, quads);
    MeshPart best;
    double leastShortfall = HUGE_VAL;
    std::size_t elementsMade = 0;
    for (const Recipe& recipe : kRecipes) {
        FaceMesh mesh = MakeRoughMesh(graph, triangulation, recipe, quads);
        if (quads) {
            CleanUpQuads(mesh, recipe, standard.TriangleShare());
        } else {
            CleanUpTriangles(mesh);
        }
        MeshPart part = Finish(graph, mesh);
        elementsMade += part.elements.size();
        const bool last = elementsMade > kAttemptBudget;
        if (last && best.elements.empty()) return part;

        const double shortfall = standard.Shortfall(part);
        if (best.elements.empty() || shortfall < leastShortfall) {
            leastShortfall = shortfall;
            best = std::move(part);
        }
        if (last || shortfall == 0) break;
    }
    return best;
}

}  // namespace Korva::MeshKit::Planar
