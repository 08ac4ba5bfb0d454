#include <sys/resource.h>
#include <tbb/task_arena.h>

#include "benchmarks/Ratio.h"
#include "kvutil/mesh/ModelMesher.h"
#include "tests/mesh/Tower.h"

namespace Korva::Benchmarks {
namespace {

using namespace Util::Mesh;
using Testing::ModelBuilder;

constexpr int kStoreys = 40;

ModelBuilder BuildTower(int storeys) {
    ModelBuilder builder({.turn = 0.4});
    Testing::Tower{.storeys = storeys, .baysX = 6, .baysY = 5, .meshSize = 0.46}.Build(builder);
    return builder;
}

Mesher FullMesher() {
    Mesher mesher;
    mesher.quick = false;
    return mesher;
}

/// Returns the number of elements.
double MeshModel(ModelBuilder& builder, Mesher& mesher, int threads) {
    const auto meshes = tbb::task_arena(threads).execute(
        [&] { return ModelMesher(builder.Tolerance()).Mesh(builder.model, mesher); });
    std::size_t elements = 0;
    for (const auto& [id, slots] : meshes) {
        elements += slots[0].groups.at(0).elements.size();
    }
    return static_cast<double>(elements);
}

double MeshAfresh(ModelBuilder& builder, int threads) {
    Mesher mesher = FullMesher();
    return MeshModel(builder, mesher, threads);
}

/// The aim: a ratio of at most 5, in under 1 GiB.
void FortyStoreysOverTen(benchmark::State& state) {
    ModelBuilder tall = BuildTower(kStoreys);
    ModelBuilder low = BuildTower(kStoreys / 4);
    ReportRatio(
        state, [&] { state.counters["elements"] = MeshAfresh(tall, 1); },
        [&] { MeshAfresh(low, 1); });

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["members"] = static_cast<double>(tall.model.members.size());
    state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}
BENCHMARK(FortyStoreysOverTen)->Iterations(5)->Unit(benchmark::kSecond);

/// The aim: a ratio of at least 3.
void OneThreadOverEight(benchmark::State& state) {
    ModelBuilder tower = BuildTower(kStoreys);
    ReportRatio(
        state, [&] { MeshAfresh(tower, 1); }, [&] { MeshAfresh(tower, 8); });
}
BENCHMARK(OneThreadOverEight)->Iterations(5)->Unit(benchmark::kSecond);

/// The aim: three new meshes, which are the full, coarse and offset mesh of the slab.
void OneSlabChangedOverAfresh(benchmark::State& state) {
    ModelBuilder tower = BuildTower(kStoreys);
    Mesher mesher = FullMesher();
    MeshModel(tower, mesher, 1);
    const Mesher before = mesher;

    Member& slab = tower.model.members.front();
    tower.AddOpening(slab, Testing::Rectangle(20, 20, 22, 21), slab.origin.z);
    ReportRatio(
        state, [&] { MeshModel(tower, mesher, 1); }, [&] { MeshAfresh(tower, 1); });

    double newMeshes = 0;
    for (const Member& member : tower.model.members) {
        for (const auto* keys : {&member.fullKeys, &member.coarseKeys, &member.offsetKeys}) {
            for (const std::uint64_t key : *keys) {
                newMeshes += !before.HasMesh(key);
            }
        }
    }
    state.counters["new_meshes"] = newMeshes;
}
BENCHMARK(OneSlabChangedOverAfresh)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace Korva::Benchmarks
