// How often a junction between members stays open, in random buildings in three units and at three
// tolerances: found by a check of the elements alone, and reported by the mesher itself.

#include <algorithm>
#include <array>
#include <iostream>
#include <string>

#include <benchmark/benchmark.h>

#include "kvutil/mesh/ModelMesher.h"
#include "tests/mesh/MeshChecks.h"
#include "tests/mesh/RandomBuilding.h"

namespace Korva::Benchmarks {
namespace {

using namespace Util::Mesh;
using Testing::BuildingVariation;
using Testing::RandomBuilding;

constexpr unsigned int kBuildings = 2000;
constexpr double kUnitsPerMetre[] = {1, 1000, 1e-3};  // m, mm, km
/// In metres, for each of the units. In km, a grid unit is a millimetre, and the mesher refuses
/// less than five.
constexpr double kTolerances[][3] = {{1e-3, 3e-3, 1e-2}, {1e-3, 3e-3, 1e-2}, {5e-3, 7e-3, 1e-2}};

/// Counts, for each of the units, the buildings with a junction that the element check finds open
/// ("found_") and those for which the mesher reports one ("reported_"). Each fault goes to the
/// standard error, with the building's seed.
void RandomBuildingsStayJoined(benchmark::State& state) {
    constexpr const char* kUnitNames[] = {"m", "mm", "km"};
    std::array<double, 3> found{};
    std::array<double, 3> reported{};
    for ([[maybe_unused]] auto iteration : state) {
        for (unsigned int seed = 0; seed < kBuildings; ++seed) {
            const int units = static_cast<int>(seed % 3);
            const BuildingVariation variation{kUnitsPerMetre[units],
                                              kTolerances[units][seed / 3 % 3]};
            RandomBuilding building(seed, variation);
            const Testing::Meshes meshes = Testing::MeshInFullMode(building.builder);
            const auto faults = Testing::JunctionFaults(
                building.builder, meshes,
                Testing::ContactDistance(variation.toleranceMetres, variation.unitsPerMetre));
            const auto reports =
                std::count_if(faults.begin(), faults.end(), [](const std::string& fault) {
                    return fault.starts_with(Testing::kReportedJunction);
                });
            found[units] += reports < static_cast<long>(faults.size());
            reported[units] += reports > 0;
            for (const std::string& fault : faults) {
                std::cerr << "seed " << seed << " in " << kUnitNames[units] << " at "
                          << variation.toleranceMetres << " m: " << fault << "\n";
            }
        }
    }
    state.counters["buildings"] = kBuildings;
    for (int units = 0; units < 3; ++units) {
        state.counters[std::string("found_") + kUnitNames[units]] = found[units];
        state.counters[std::string("reported_") + kUnitNames[units]] = reported[units];
    }
}
BENCHMARK(RandomBuildingsStayJoined)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace Korva::Benchmarks
