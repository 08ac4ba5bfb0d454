#include "meshkit/volume/GapFiller.h"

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

/// False when a quad that is the face of an element gets no pyramid.
bool FormPyramids(Improver& improver, const Filling& filling) {
    std::vector<std::size_t> left;
    const auto isNeeded = [&](std::size_t f) {
        return f >= filling.gap.size() - filling.frontSize;
    };
    const auto form = [&](std::size_t f) {
        return improver.FormPyramid(filling.gap[f], isNeeded(f));
    };
    for (std::size_t f = filling.gap.size(); f-- > 0;) {
        if (IsQuad(filling.gap[f]) && !form(f)) left.push_back(f);
    }
    improver.Improve(kGoodQuality, kPasses);
    if (std::erase_if(left, form) > 0) improver.Improve(kGoodQuality, kPasses);
    return std::none_of(left.begin(), left.end(), isNeeded);
}

bool TryToFill(Filling& filling, const Frame& frame, const std::vector<NodeIndex>& innerNodes,
               const Nodes& seeds, unsigned attempt) {
    Nodes nodes = filling.nodes;
    std::vector<NodeIndex> points = innerNodes;
    for (const Vec& seed : seeds) {
        points.push_back(AddNode(nodes, seed));
    }
    const auto tetrahedra = Tetrahedralize(nodes, Triangles(filling.gap), points, attempt);
    if (tetrahedra.empty()) return false;

    ConeMesh mesh(nodes, tetrahedra);
    Improver improver(mesh, static_cast<NodeIndex>(filling.nodes.size()), innerNodes);
    improver.Improve(kSliverQuality, kSliverPasses);
    if (!FormPyramids(improver, filling)) return false;

    mesh.MoveNodes(frame.ToGlobal(nodes));
    if (frame.IsStretched()) improver.Improve(kGoodQuality, kPasses);

    const std::vector<Solid> solids = mesh.Solids();
    if (!AreValid(nodes, solids)) return false;
    filling.nodes = std::move(nodes);
    filling.solids.insert(filling.solids.end(), solids.begin(), solids.end());
    filling.gap.clear();
    filling.frontSize = 0;
    return true;
}

}  // namespace

bool FillGap(Filling& filling, const Frame& frame, const std::vector<NodeIndex>& innerNodes) {
    if (filling.gap.empty()) {
        filling.nodes = frame.ToGlobal(std::move(filling.nodes));
        return true;
    }
    Nodes seeds = PlaceSeeds(filling.nodes, filling.gap, innerNodes);
    for (unsigned attempt = 0; attempt < kAttempts; ++attempt) {
        if (attempt == kAttemptsWithSeeds) seeds.clear();
        if (TryToFill(filling, frame, innerNodes, seeds, attempt)) return true;
    }
    return false;
}

}  // namespace Korva::MeshKit::Volume
