// The volume mesher's quality and speed on bodies ten and thirty faces thick.

#include <string>

#include <benchmark/benchmark.h>

#include "meshkit/VolumeMesher.h"
#include "tests/meshkit/Bodies.h"
#include "tests/meshkit/VolumeAudit.h"

namespace Korva::Testing {
namespace {

// The fixed seed gives a body the same placement in every run. The mesh is declared outside the
// timed loop so that the last one is still there for the audit, which is not timed.
void MeshBody(benchmark::State& state, const NamedSurface& body) {
    std::mt19937 random(1);
    const Surface surface = Placed(body.make(static_cast<int>(state.range(0))), random);
    MeshKit::VolumeMesh mesh;
    for ([[maybe_unused]] auto iteration : state) {
        mesh = MeshKit::MeshVolume(surface.nodes, surface.faces);
    }
    const VolumeAudit audit = Audit(surface, mesh);
    // A mesh with a fault is reported as an error, so its speed cannot pass for a result.
    if (!audit.fault.empty()) state.SkipWithError(audit.fault.c_str());
    state.counters["elements"] = static_cast<double>(mesh.elements.size());
    state.counters["hex_volume"] = audit.hexahedronShare;
    state.counters["mean"] = audit.meanQuality;
    state.counters["worst"] = audit.worstQuality;
    state.SetItemsProcessed(state.iterations() * std::ssize(mesh.elements));
}

// The initialiser registers the benchmarks before `main` starts. They are registered by a loop
// because their names and number come from a list built at run time; the constant itself carries
// nothing.
[[maybe_unused]] const bool kRegistered = [] {
    std::vector<NamedSurface> bodies{{"GriddedBox", [](int n) { return UnitBlocks(n, n, n); }}};
    for (const NamedSurface& body : ThickBodies()) {
        bodies.push_back(body);
    }
    for (const NamedSurface& body : bodies) {
        benchmark::RegisterBenchmark((std::string("Volume/") + body.name).c_str(), MeshBody, body)
            ->Arg(10)
            ->Arg(30)
            ->Iterations(1)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
}  // namespace Korva::Testing
