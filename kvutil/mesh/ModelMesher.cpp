#include "kvutil/mesh/ModelMesher.h"

#include <atomic>
#include <stdexcept>
#include <string>

#include "kvutil/mesh/private/Assembly.h"
#include "kvutil/mesh/private/Grid.h"
#include "kvutil/mesh/private/Instructions.h"
#include "kvutil/mesh/private/Intersections.h"
#include "kvutil/mesh/private/JunctionCheck.h"
#include "kvutil/mesh/private/Junctions.h"
#include "kvutil/mesh/private/Parallel.h"
#include "kvutil/mesh/private/RunScope.h"

namespace Korva::Util::Mesh {
namespace {

void Simplify(Member& member, const Model& model) {
    if (member.type == Member::kArea) {
        member.SimplifyGeometry2D();
    } else if (member.type == Member::kVolume) {
        member.SimplifyGeometry3D(model.nodes);
        ConformFaces(member);
    }
}

/// Meshes the instructions into new slots of `cache`, one of the mesher's maps. After an exception
/// only the filled slots remain: a later run would take an empty one for a finished mesh.
template <class Instruction, class Cache>
void GenerateMeshes(const std::vector<Instruction>& instructions, const Mesher& mesher,
                    Cache& cache) {
    std::vector<std::atomic<bool>> filled(instructions.size());
    try {
        for (const Instruction& instruction : instructions) {
            cache.try_emplace(instruction.key);
        }
        ParallelFor(instructions.size(), [&](std::size_t i) {
            mesher.GenerateMesh(instructions[i]);
            filled[i] = true;
        });
    } catch (...) {
        for (std::size_t i = 0; i < instructions.size(); ++i) {
            if (!filled[i]) cache.erase(instructions[i].key);
        }
        throw;
    }
}

/// Refuses a model whose junctions could not be joined to within the tolerance.
void CheckTolerances(const Model& model, double tolerance) {
    const auto tooSmall = [](double value) { return !(value >= ModelMesher::kSmallestTolerance); };
    if (tooSmall(tolerance)) {
        throw std::invalid_argument("the tolerance of the model mesher is below 5 grid units");
    }
    for (const Member& member : model.members) {
        const bool joins =
            member.intersect && (member.type == Member::kLine || member.type == Member::kArea);
        if (joins && tooSmall(member.tolerance)) {
            throw std::invalid_argument("the tolerance of member " + std::to_string(member.id) +
                                        " is below 5 grid units");
        }
    }
}

}  // namespace

ModelMesher::ModelMesher(double tolerance) : tolerance(tolerance), tolerance64(ToGrid(tolerance)) {}

std::vector<std::pair<int, int>> ModelMesher::PrepareMembers(Model& model, bool quick) const {
    RunScope run(model);
    std::vector<std::pair<int, int>> joined;
    try {
        ParallelForEach(model.members, [&](Member& member) { Simplify(member, model); });
        if (!quick) joined = IntersectMembers(model, {tolerance, tolerance64});
        ParallelForEach(model.members, [](Member& member) {
            if (member.type == Member::kArea) member.CalculateOffsetRegions();
        });
    } catch (...) {
        run.Finish();
        throw;
    }
    run.Finish();
    return joined;
}

std::map<unsigned int, std::array<Mesh3D, 3>> ModelMesher::Mesh(Model& model,
                                                                Mesher& mesher) const {
    if (!mesher.quick) CheckTolerances(model, tolerance);
    const std::vector<std::pair<int, int>> joined = PrepareMembers(model, mesher.quick);
    GenerateMeshes(GenerateMeshInstructions(model, mesher), mesher, mesher.meshes2D);
    GenerateMeshes(GenerateMeshInstructions3D(model, mesher), mesher, mesher.meshes3D);

    if (!mesher.quick) {
        for (const Member& member : model.members) {
            for (const std::uint64_t key : member.fullKeys) {
                LinkRigidCutouts(member, mesher.meshes2D.at(key));
            }
        }
    }
    auto meshes = AssembleMeshes(model, mesher);
    ReportOpenJunctions(model, joined, mesher, {tolerance, tolerance64}, meshes);
    return meshes;
}

}  // namespace Korva::Util::Mesh
