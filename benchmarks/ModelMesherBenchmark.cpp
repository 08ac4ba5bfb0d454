#include <cstdio>
#include <string>

#include <sys/resource.h>
#include <tbb/task_arena.h>

#include "benchmarks/Ratio.h"
#include "kvutil/mesh/ModelMesher.h"
#include "kvutil/mesh/private/PhaseClock.h"
#include "tests/mesh/MeshChecks.h"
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

/// The ratio of meshing a floor with footprints to meshing it without, with the elements of each
/// and the time of each phase.
void ReportFootprintsOverNone(benchmark::State& state, ModelBuilder& rigid, ModelBuilder& plain) {
    PhaseRecord subject;
    PhaseRecord baseline;
    ReportRatio(
        state, [&] { subject.Time([&] { state.counters["elements"] = MeshAfresh(rigid, 1); }); },
        [&] {
            baseline.Time([&] { state.counters["baseline_elements"] = MeshAfresh(plain, 1); });
        });
    for (const auto& [phase, seconds] : subject.Phases()) {
        state.counters[phase + "_s"] = seconds;
        state.counters["baseline_" + phase + "_s"] = baseline.Of(phase);
    }
}

/// The aim: a ratio of at most 3 at 1,600 columns.
void FootprintsOverNone(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    ModelBuilder rigid = BuildCarPark(side, true);
    ModelBuilder plain = BuildCarPark(side, false);
    ReportFootprintsOverNone(state, rigid, plain);
    state.counters["columns"] = side * side;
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

/// A flat slab on a square grid of columns 4 m apart, with a beam on every line of columns from
/// edge to edge, at mesh size 0.5 and tolerance 1 mm.
ModelBuilder BuildBeamFloor(int columnsPerSide, bool footprints) {
    constexpr double kSpacing = 4;
    constexpr double kEdge = 2;
    constexpr double kColumnWidth = 0.4;
    constexpr double kMeshSize = 0.5;

    ModelBuilder builder;
    const double side = (columnsPerSide - 1) * kSpacing + 2 * kEdge;
    builder.Slab(Testing::Rectangle(0, 0, side, side), 0, kMeshSize).rigidSection = footprints;
    for (int i = 0; i < columnsPerSide; ++i) {
        const double line = kEdge + i * kSpacing;
        builder.Line({{0, line, 0}, {side, line, 0}}, kMeshSize);
        builder.Line({{line, 0, 0}, {line, side, 0}}, kMeshSize);
        for (int j = 0; j < columnsPerSide; ++j) {
            builder.Column({line, kEdge + j * kSpacing}, -3, 3, kMeshSize, kColumnWidth);
        }
    }
    return builder;
}

/// The digest of the meshes, written in full to the standard error and cut to the 48 bits that a
/// counter holds exactly.
double DigestOf(ModelBuilder& builder, int threads, const char* name) {
    tbb::task_arena arena(threads);
    Mesher mesher = FullMesher();
    const auto meshes =
        arena.execute([&] { return ModelMesher(builder.Tolerance()).Mesh(builder.model, mesher); });
    const std::uint64_t digest = Testing::Digest(meshes);
    std::fprintf(stderr, "digest of %s on %d threads: %016llx\n", name, threads,
                 static_cast<unsigned long long>(digest));
    constexpr std::uint64_t kCounterBits = (std::uint64_t{1} << 48) - 1;
    return static_cast<double>(digest & kCounterBits);
}

/// The aim: a ratio of at most 3 at every size. The digests, on one thread and on four, must not
/// change with the code that makes them.
void BeamFloorFootprintsOverNone(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    ModelBuilder rigid = BuildBeamFloor(side, true);
    ModelBuilder plain = BuildBeamFloor(side, false);
    ReportFootprintsOverNone(state, rigid, plain);
    state.counters["columns"] = side * side;
    const std::string columns = std::to_string(side * side) + " columns";
    for (const int threads : {1, 4}) {
        const std::string suffix = "_" + std::to_string(threads);
        state.counters["digest" + suffix] =
            DigestOf(rigid, threads, (columns + " with footprints").c_str());
        state.counters["baseline_digest" + suffix] = DigestOf(plain, threads, columns.c_str());
    }
}
BENCHMARK(BeamFloorFootprintsOverNone)
    ->Arg(20)
    ->Arg(30)
    ->Arg(40)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

/// The aim: a ratio of about 4, as the columns are four times as many; with footprints and without.
void BeamFloorSixteenHundredOverFourHundred(benchmark::State& state) {
    const bool footprints = state.range(0) != 0;
    ModelBuilder large = BuildBeamFloor(40, footprints);
    ModelBuilder small = BuildBeamFloor(20, footprints);
    ReportRatio(
        state, [&] { MeshAfresh(large, 1); }, [&] { MeshAfresh(small, 1); });
}
BENCHMARK(BeamFloorSixteenHundredOverFourHundred)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace Korva::Benchmarks
