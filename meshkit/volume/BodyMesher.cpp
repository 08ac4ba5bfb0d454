/*
 * Fills one body, trying regular ways first and looser ones after. FillBody returns a sweep at
 * once if it is complete and more than half hexahedra by volume, or else a grid. Otherwise it
 * moves into a fitted frame, where Starts lines up partly filled candidates and FillGap closes the
 * first it can. A Filling carries nodes, solids and the open gap from step to step.
 */
#include "meshkit/volume/BodyMesher.h"

#include <utility>

#include "meshkit/volume/Frame.h"
#include "meshkit/volume/GapFiller.h"
#include "meshkit/volume/Grid.h"
#include "meshkit/volume/Lattice.h"
#include "meshkit/volume/Sweep.h"

namespace Korva::MeshKit::Volume {
namespace {

constexpr std::size_t kWedgeCorners = 6;
constexpr std::size_t kHexahedronCorners = 8;

/// A stepped body takes a sweep for each step.
constexpr int kMostSweeps = 6;

double VolumeOf(const Filling& filling, std::size_t leastCorners) {
    double volume = 0;
    for (const Solid& solid : filling.solids) {
        if (CornerCount(solid) >= leastCorners) volume += EstimateVolume(filling.nodes, solid);
    }
    return volume;
}

/// Takes over `more`, which was put into the gap of `filling`.
void Continue(Filling& filling, Filling more) {
    // The older solids keep their node numbers, so the nodes of `more` must begin with those of
    // `filling`.
    more.solids.insert(more.solids.begin(), filling.solids.begin(), filling.solids.end());
    filling = std::move(more);
}

std::optional<Filling> SweepRepeatedly(const Nodes& nodes, const Faces& faces) {
    std::optional<Filling> filling = FillBySweeping(nodes, faces);
    for (int sweep = 1; sweep < kMostSweeps && filling && !filling->gap.empty(); ++sweep) {
        std::optional<Filling> more = FillBySweeping(filling->nodes, filling->gap);
        // A later sweep that fails costs nothing: the earlier layers stay, with their gap still
        // open.
        if (!more) break;
        Continue(*filling, std::move(*more));
    }
    return filling;
}

/// The ways to start on a body, the best first.
std::vector<Filling> Starts(const Nodes& local, const Body& body, std::optional<Filling> swept) {
    const double half = EnclosedVolume(local, body.faces) / 2;
    std::vector<Filling> starts;
    Filling core = FillCore(local, body);
    const bool hasCore = !core.solids.empty();
    if (hasCore) starts.push_back(std::move(core));

    if (swept) {
        if (!swept->gap.empty()) {
            const double done = VolumeOf(*swept, kHexahedronCorners);
            Continue(*swept, FillCore(swept->nodes, {swept->gap, {}}, done));
        }
        // Layers follow the surface, where stresses peak, so they beat a core of the same size.
        const double coreVolume = hasCore ? VolumeOf(starts[0], kHexahedronCorners) : 0;
        // In a body of 10, a sweep with 6 in hexahedra leads whatever the core has. One with 4.5,
        // wedges included, leads a core of 4 but not one of 5.5.
        const bool isBetter = VolumeOf(*swept, kHexahedronCorners) > half ||
                              (coreVolume < half && VolumeOf(*swept, kWedgeCorners) > coreVolume);
        starts.insert(isBetter ? starts.begin() : starts.end(), std::move(*swept));
    }
    // The bare surface comes last, so there is a start even without a core or a sweep.
    starts.push_back({local, {}, body.faces});
    return starts;
}

}  // namespace

std::optional<Filling> FillBody(const Nodes& nodes, const Body& body) {
    std::optional<Filling> swept;
    if (body.innerNodes.empty()) {
        swept = SweepRepeatedly(nodes, body.faces);
        if (swept && swept->gap.empty() &&
            VolumeOf(*swept, kHexahedronCorners) > EnclosedVolume(nodes, body.faces) / 2) {
            return swept;
        }
        if (auto grid = FillWithGrid(nodes, body.faces)) return grid;
    }

    const Frame frame = FitFrame(nodes, body.faces);
    // All starts have to share the frame that goes to FillGap, so the swept nodes move there too.
    if (swept) swept->nodes = frame.ToLocal(std::move(swept->nodes));
    for (Filling& filling : Starts(frame.ToLocal(nodes), body, std::move(swept))) {
        if (FillGap(filling, frame, body)) return std::move(filling);
    }
    return std::nullopt;
}

}  // namespace Korva::MeshKit::Volume
