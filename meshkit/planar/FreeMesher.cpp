#include "meshkit/planar/FreeMesher.h"

#include <span>

#include "meshkit/planar/CleanUp.h"
#include "meshkit/planar/DirectionField.h"
#include "meshkit/planar/NodeInsertion.h"
#include "meshkit/planar/NodePlacement.h"
#include "meshkit/planar/Pairing.h"
#include "meshkit/planar/Polishing.h"
#include "meshkit/planar/Standard.h"

namespace Korva::MeshKit::Planar {
namespace {

// The first suits nearly every region. The others differ enough to give quite another mesh.
// clang-format off
constexpr Recipe kRecipes[] = {
    // growth  core  spacing  triangle  poor
    {0.20,     {3},  0.66,    0.25,     0.20},
    {0.15,     {4},  0.60,    0.12,     0.10},
    {0.35,     {3},  0.70,    0.15,     0.10},
    {0.50,     {2},  0.75,    0.15,     0.08},
    {0.25,     {3},  0.55,    0.05,     0.05},
    {0.10,     {4},  0.64,    0.20,     0.05},
    {0.30,     {3},  0.80,    0.05,     0.05},
    {0.20,     {2},  0.72,    0.40,     0.05},
};
// clang-format on

/// No further attempt starts once this many elements have been made, or this many if the mesh is
/// poor overall. Beyond that, a better mesh is not worth the time.
constexpr std::size_t kAttemptBudget = 4000;
constexpr std::size_t kPoorMeshBudget = 12000;
/// Only the input makes a mesh fall this far short, and then no recipe helps.
constexpr double kHopelessShortfall = 0.5;
/// When two attempts have worst elements this alike, the input forces them.
constexpr double kSameShortfall = 1e-3;

FaceMesh MakeRoughMesh(const EdgeGraph& graph, Triangulation triangulation, const Recipe& recipe,
                       bool quads, bool passFootprints) {
    std::vector<double> sizes;
    std::vector<Site> sites;
    std::vector<bool> passed;
    {
        SizeField field =
            BuildSizeField(graph, triangulation, recipe, MostSquares(quads), passFootprints);
        sizes.assign(field.sizes.begin(), field.sizes.begin() + triangulation.Points().size());
        sites = PlaceNodes(graph, field, BuildDirectionField(field), recipe);
        passed = std::move(field.passable);
    }
    InsertNodes(sites, triangulation, sizes);
    FaceMesh mesh(graph, triangulation.Points(), sizes,
                  quads ? PairTriangles(triangulation, graph.tolerance, passed)
                        : InsideTriangles(triangulation));
    mesh.SetPassedCorners(std::move(passed));
    return mesh;
}

MeshPart Attempt(const EdgeGraph& graph, const Triangulation& triangulation, const Recipe& recipe,
                 const Standard& standard, bool passFootprints) {
    FaceMesh mesh =
        MakeRoughMesh(graph, triangulation, recipe, standard.WantsQuads(), passFootprints);
    if (standard.WantsQuads()) {
        CleanUpQuads(mesh, recipe, standard.TriangleShare());
        Polish(mesh, standard.MeanQuality());
    } else {
        CleanUpTriangles(mesh);
    }
    MeshPart part{{}, mesh.Faces()};
    for (auto node = static_cast<NodeIndex>(graph.vertices.size()); node < mesh.NodeCount();
         ++node) {
        part.newNodes.push_back(mesh.Position(node));
    }
    return part;
}

}  // namespace

MeshPart MeshWithRecipes(const EdgeGraph& graph, const Triangulation& triangulation,
                         const Standard& standard, bool passFootprints) {
    MeshPart best = Attempt(graph, triangulation, kRecipes[0], standard, passFootprints);
    std::size_t elementsMade = best.elements.size();
    if (elementsMade > kPoorMeshBudget) return best;

    Shortfall least = standard.Judge(best);
    for (const Recipe& recipe : std::span(kRecipes).subspan(1)) {
        const std::size_t budget = least.overall > 0 ? kPoorMeshBudget : kAttemptBudget;
        if (least.Total() == 0 || least.overall > kHopelessShortfall || elementsMade > budget)
            break;
        // Only faster growth saves elements.
        if (least.Total() == least.count && recipe.growth <= kRecipes[0].growth) continue;

        MeshPart part = Attempt(graph, triangulation, recipe, standard, passFootprints);
        elementsMade += part.elements.size();
        const Shortfall shortfall = standard.Judge(part);
        const bool forced = least.overall == 0 && least.worstElement > 0 &&
                            std::abs(shortfall.worstElement - least.worstElement) < kSameShortfall;
        if (shortfall.Total() < least.Total()) {
            least = shortfall;
            best = std::move(part);
        }
        if (forced) break;
    }
    return best;
}

MeshPart MeshFreely(const EdgeGraph& graph, const Triangulation& triangulation, bool quads) {
    const Standard standard(graph, quads);
    const bool footprints = std::any_of(graph.vertices.begin(), graph.vertices.end(),
                                        [](const EdgeGraph::Vertex& v) { return v.footprint; });
    // Among triangles, a footprint that rows pass leaves sharp ones.
    if (!quads || !footprints) return MeshWithRecipes(graph, triangulation, standard, false);

    // Where there is time for it, the rows pass only where that makes the mesh no worse.
    MeshPart passed = MeshWithRecipes(graph, triangulation, standard, true);
    if (passed.elements.size() > kAttemptBudget) return passed;
    MeshPart round = MeshWithRecipes(graph, triangulation, standard, false);
    return standard.IsAtLeastAsGood(passed, round) ? passed : round;
}

}  // namespace Korva::MeshKit::Planar
