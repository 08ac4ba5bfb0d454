#include <sys/resource.h>
#include <tbb/task_arena.h>

#include "benchmarks/Ratio.h"
#include "kvutil/mesh/ModelMesher.h"
#include "kvutil/mesh/private/PhaseClock.h"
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

void Start(tbb::task_arena& arena) {
    const TimedPhase phase("q1_arena");
    arena.initialize();
}

/// Returns the number of elements.
double MeshModel(ModelBuilder& builder, Mesher& mesher, tbb::task_arena& arena) {
    auto meshes = arena.execute([&] {
        const TimedPhase whole("q2_mesh");
        return ModelMesher(builder.Tolerance()).Mesh(builder.model, mesher);
    });
    std::size_t elements = 0;
    for (const auto& [id, slots] : meshes) {
        elements += slots[0].groups.at(0).elements.size();
    }
    const TimedPhase phase("q3_result_freed");
    meshes.clear();
    return static_cast<double>(elements);
}

double MeshModel(ModelBuilder& builder, Mesher& mesher, int threads) {
    tbb::task_arena arena(threads);
    Start(arena);
    return MeshModel(builder, mesher, arena);
}

/// The mesher goes on the threads of the run too.
double MeshAfresh(ModelBuilder& builder, int threads) {
    tbb::task_arena arena(threads);
    Start(arena);
    Mesher mesher = FullMesher();
    const double elements = MeshModel(builder, mesher, arena);
    const TimedPhase phase("q4_mesher_freed");
    arena.execute([&] { mesher = Mesher(); });
    return elements;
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

/// The seconds of each phase in the fastest of the runs that it takes part in.
class PhaseRecord {
public:
    template <class Work>
    double Time(Work&& work) {
        PhaseSeconds phases;
        InstallPhaseSeconds(&phases);
        const double seconds = Seconds(work);
        InstallPhaseSeconds(nullptr);
        if (seconds < m_seconds) {
            m_seconds = seconds;
            m_phases = std::move(phases);
        }
        return seconds;
    }

    double Of(const std::string& phase) const {
        const auto found = m_phases.find(phase);
        return found == m_phases.end() ? 0 : found->second;
    }

    double Total() const { return m_seconds; }
    const PhaseSeconds& Phases() const { return m_phases; }

private:
    double m_seconds = std::numeric_limits<double>::infinity();
    PhaseSeconds m_phases;
};

/// The aim: a ratio of at least 6.5. For each phase, "<phase>_share" is its part of the time on
/// eight threads and "<phase>_x" how many times as fast it runs there as on one thread. The phases
/// from p0 to p9 make up the call of `Mesh` (q2, of which "mesh_ratio" is the ratio); the rest of
/// its time is "unphased". After the call, q3 and q4 free the result and the mesher.
void OneThreadOverEight(benchmark::State& state) {
    ModelBuilder tower = BuildTower(kStoreys);
    PhaseRecord one;
    PhaseRecord eight;
    ReportRatio(
        state, [&] { one.Time([&] { MeshAfresh(tower, 1); }); },
        [&] { eight.Time([&] { MeshAfresh(tower, 8); }); });

    double phased1 = 0;
    double phased8 = 0;
    for (const auto& [phase, seconds] : eight.Phases()) {
        if (phase == "q2_mesh") continue;
        state.counters[phase + "_share"] = seconds / eight.Total();
        state.counters[phase + "_x"] = one.Of(phase) / seconds;
        if (phase.starts_with("p")) {
            phased1 += one.Of(phase);
            phased8 += seconds;
        }
    }
    const double unphased8 = eight.Of("q2_mesh") - phased8;
    state.counters["unphased_share"] = unphased8 / eight.Total();
    state.counters["unphased_x"] = (one.Of("q2_mesh") - phased1) / unphased8;
    state.counters["mesh_ratio"] = one.Of("q2_mesh") / eight.Of("q2_mesh");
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

/// The flat slab of a car park on a square grid of columns that pass through it.
ModelBuilder BuildCarPark(int columnsPerSide, bool footprints) {
    constexpr double kSpacing = 6;
    constexpr double kEdge = 2;
    constexpr double kColumnWidth = 0.4;
    constexpr double kMeshSize = 1;

    ModelBuilder builder;
    const double side = (columnsPerSide - 1) * kSpacing + 2 * kEdge;
    builder.Slab(Testing::Rectangle(0, 0, side, side), 0, kMeshSize).rigidSection = footprints;
    for (int i = 0; i < columnsPerSide; ++i) {
        for (int j = 0; j < columnsPerSide; ++j) {
            builder.Column({kEdge + i * kSpacing, kEdge + j * kSpacing}, -3, 3, kMeshSize,
                           kColumnWidth);
        }
    }
    return builder;
}

/// The aim: a ratio of at most 3 at 1,600 columns.
void FootprintsOverNone(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    ModelBuilder rigid = BuildCarPark(side, true);
    ModelBuilder plain = BuildCarPark(side, false);
    PhaseRecord subject;
    PhaseRecord baseline;
    ReportRatio(
        state, [&] { subject.Time([&] { state.counters["elements"] = MeshAfresh(rigid, 1); }); },
        [&] {
            baseline.Time([&] { state.counters["baseline_elements"] = MeshAfresh(plain, 1); });
        });
    state.counters["columns"] = side * side;
    for (const auto& [phase, seconds] : subject.Phases()) {
        state.counters[phase + "_s"] = seconds;
    }
}
BENCHMARK(FootprintsOverNone)->Arg(20)->Arg(30)->Arg(40)->Iterations(3)->Unit(benchmark::kSecond);

/// The aim: a ratio of about 4, as the columns are four times as many.
void FootprintsOnSixteenHundredOverFourHundred(benchmark::State& state) {
    ModelBuilder large = BuildCarPark(40, true);
    ModelBuilder small = BuildCarPark(20, true);
    ReportRatio(
        state, [&] { MeshAfresh(large, 1); }, [&] { MeshAfresh(small, 1); });
}
BENCHMARK(FootprintsOnSixteenHundredOverFourHundred)->Iterations(3)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace Korva::Benchmarks
