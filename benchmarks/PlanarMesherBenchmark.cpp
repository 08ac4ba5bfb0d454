/*
 * Registers planar meshing benchmarks while static objects are initialised, some for a single
 * shape and some for a seeded family of shapes. Each run times the meshing of its whole list, then
 * measures the meshes of the last pass outside the timed loop and puts the results into a counter
 * and a label.
 */
#include <algorithm>
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include "tests/meshkit/PlanarChecks.h"
#include "tests/meshkit/PlanarShapes.h"

// The quality and the speed of the planar mesher on one thread. A quad's quality is the smallest
// sine of its angles; "count" is the number of elements over area / size^2.

namespace {

using namespace Korva::MeshKit;
using namespace Korva::Testing;

PlanarMesh Mesh(const Shape& shape) {
    return MeshPlanarRegion(DivideEdges(shape.Region()), PlanarElements::QuadDominant);
}

/// Meshes all the shapes, and reports for each figure the worst that any of them has.
void MeshShapes(benchmark::State& state, const std::vector<Shape>& shapes) {
    std::vector<PlanarMesh> meshes;
    for ([[maybe_unused]] auto iteration : state) {
        // Without this, each iteration would append another set, and the indices below pair mesh i
        // with shape i.
        meshes.clear();
        std::transform(shapes.begin(), shapes.end(), std::back_inserter(meshes), Mesh);
    }

    MeshFigures worst;
    // The loop below keeps minima, so the share has to start at its upper limit.
    worst.quadShare = 1;
    double elements = 0;
    double squares = 0;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const MeshFigures figures = Measure(meshes[i]);
        elements += static_cast<double>(figures.elements);
        // Both sums run over all the shapes, so the count is pooled, not a worst case: an area of
        // 96 at size 0.5 adds 384 squares, and 480 elements on them would give 1.25.
        squares += figures.area / (shapes[i].Size() * shapes[i].Size());
        worst.quadShare = std::min(worst.quadShare, figures.quadShare);
        worst.meanQuality = std::min(worst.meanQuality, figures.meanQuality);
        worst.worstQuality = std::min(worst.worstQuality, figures.worstQuality);
        worst.smallestTriangleAngle =
            std::min(worst.smallestTriangleAngle, figures.smallestTriangleAngle);
    }
    // The total is for one pass; the flag multiplies it by the iterations before dividing by the
    // time.
    state.counters["elements/s"] = {elements, benchmark::Counter::kIsIterationInvariantRate};

    char label[120];
    std::snprintf(
        label, sizeof label,
        "elements %7.0f  count %.2f  quads %5.1f%%  mean %.3f  worst %.2f  triangle %.0f deg",
        elements / static_cast<double>(shapes.size()), elements / squares, 100 * worst.quadShare,
        worst.meanQuality, worst.worstQuality, worst.smallestTriangleAngle);
    state.SetLabel(label);
}

void Register(const std::string& name, const std::vector<Shape>& shapes) {
    // The library keeps its own copy of the shapes, so the caller's vector may go out of scope
    // before the run.
    benchmark::RegisterBenchmark(("Planar/" + name).c_str(), MeshShapes, shapes)
        ->Unit(benchmark::kMillisecond);
}

bool RegisterAll() {
    Register("Rectangle", {Shape(Rectangle(0, 0, 12, 8), 0.5)});
    Register("Floor", {Floor(0.5)});
    Register("Annulus", {Annulus(0.5)});
    Register("Large", {PerforatedSlab(0.25)});
    Register("Million", {PerforatedSlab(0.098).Place(0.5, {0, 0})});

    constexpr unsigned kSeeds = 50;
    for (const ShapeFamily& family : ShapeFamilies()) {
        std::vector<Shape> shapes;
        for (unsigned seed = 0; seed < kSeeds; ++seed) {
            shapes.push_back(family.make(seed));
        }
        Register(std::string("WorstOf50/") + family.name, shapes);
    }
    return true;
}

// Initialising this constant is what calls the registration; the value itself carries nothing.
[[maybe_unused]] const bool kRegistered = RegisterAll();

}  // namespace
