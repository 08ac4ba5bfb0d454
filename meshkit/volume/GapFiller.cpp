/*
 * Fills the gap by trial. Each attempt works on a copy of the nodes: it splits the gap into
 * tetrahedra, improves the worst, puts pyramids on the quads, and goes over to global coordinates
 * for a last check. The filling is written to only after that check, so a failed attempt leaves it
 * as it was for the next.
 */
#include "meshkit/volume/GapFiller.h"

#include <iterator>
#include <set>
#include <utility>

#include "meshkit/volume/ConeMesh.h"
#include "meshkit/volume/Improver.h"
#include "meshkit/volume/Seeds.h"
#include "meshkit/volume/Tetrahedra.h"

namespace Korva::MeshKit::Volume {
namespace {

constexpr unsigned kAttemptsWithSeeds = 2;
constexpr unsigned kAttempts = 6;

/// Cells below the first quality would be in the way of the pyramids; the second is the aim.
constexpr double kSliverQuality = 0.05;
constexpr double kGoodQuality = 0.45;
constexpr int kSliverPasses = 3;
constexpr int kPasses = 6;

/// False when a quad that is the face of an element gets no pyramid. A quad of the surface may stay
/// in halves instead.
bool FormPyramids(Improver& improver, const Faces& gap, const Body& body) {
    // Matched by exact corner order: a gap quad that starts from another corner than in the body
    // counts as needing a pyramid.
    const std::set<Face> surface(body.faces.begin(), body.faces.end());
    const auto isNeeded = [&](const Face& quad) { return !surface.contains(quad); };
    const auto form = [&](const Face& quad) { return improver.FormPyramid(quad, isNeeded(quad)); };

    Faces left;
    std::copy_if(gap.rbegin(), gap.rend(), std::back_inserter(left), IsQuad);
    // Each pyramid formed changes the mesh while the list is walked; quads that fail stay in it.
    // Improving regroups the cells round them, so a second try can succeed.
    std::erase_if(left, form);
    improver.Improve(kGoodQuality, kPasses);
    if (std::erase_if(left, form) > 0) improver.Improve(kGoodQuality, kPasses);
    return std::none_of(left.begin(), left.end(), isNeeded);
}

bool TryToFill(Filling& filling, const Frame& frame, const Body& body, const Nodes& seeds,
               unsigned attempt) {
    Nodes nodes = filling.nodes;
    std::vector<NodeIndex> points = body.innerNodes;
    for (const Vec& seed : seeds) {
        points.push_back(AddNode(nodes, seed));
    }
    const auto tetrahedra = Tetrahedralize(nodes, Triangles(filling.gap), points, attempt);
    if (tetrahedra.empty()) return false;

    ConeMesh mesh(nodes, tetrahedra);
    // Nodes from this index on, seeds included, may be moved; those the filling already had stay
    // put.
    Improver improver(mesh, static_cast<NodeIndex>(filling.nodes.size()), body.innerNodes);
    improver.Improve(kSliverQuality, kSliverPasses);
    if (!FormPyramids(improver, filling.gap, body)) return false;

    mesh.MoveNodes(frame.ToGlobal(nodes));
    // Angles change on the way to global coordinates only if the units differ between axes.
    if (frame.IsStretched()) improver.Improve(kGoodQuality, kPasses);

    const std::vector<Solid> solids = mesh.Solids();
    if (!AreValid(nodes, solids)) return false;
    filling.nodes = std::move(nodes);
    filling.solids.insert(filling.solids.end(), solids.begin(), solids.end());
    filling.gap.clear();
    return true;
}

}  // namespace

bool FillGap(Filling& filling, const Frame& frame, const Body& body) {
    if (filling.gap.empty()) {
        filling.nodes = frame.ToGlobal(std::move(filling.nodes));
        return true;
    }
    Nodes seeds = PlaceSeeds(filling.nodes, filling.gap, body.innerNodes);
    for (unsigned attempt = 0; attempt < kAttempts; ++attempt) {
        // Attempts 0 and 1 use the seeds, 2 to 5 only the body's inner nodes.
        if (attempt == kAttemptsWithSeeds) seeds.clear();
        if (TryToFill(filling, frame, body, seeds, attempt)) return true;
    }
    return false;
}

}  // namespace Korva::MeshKit::Volume
