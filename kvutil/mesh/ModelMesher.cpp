/*
 * Takes a whole model to finished meshes. The input is checked first, before anything in the model
 * is changed; then the members are simplified, intersected in full mode and given their offset
 * regions. Instructions are drawn from the prepared members and meshed in parallel into the
 * mesher's two maps, regions before volumes. The meshes are then assembled by member, and
 * junctions that stayed open are reported. Quick mode skips the tolerance check, the intersection
 * and the rigid links.
 */
#include "kvutil/mesh/ModelMesher.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

#include "kvutil/mesh/private/Assembly.h"
#include "kvutil/mesh/private/Grid.h"
#include "kvutil/mesh/private/Instructions.h"
#include "kvutil/mesh/private/Intersections.h"
#include "kvutil/mesh/private/JunctionCheck.h"
#include "kvutil/mesh/private/Junctions.h"
#include "kvutil/mesh/private/Parallel.h"
#include "kvutil/mesh/private/PhaseClock.h"
#include "kvutil/mesh/private/RunScope.h"

namespace Korva::Util::Mesh {
namespace {

// Runs for many members at once: it changes only its own member and just reads the model's nodes.
// Lines pass through unchanged.
void Simplify(Member& member, const Model& model) {
    if (member.type == Member::kArea) {
        member.SimplifyGeometry2D();
    } else if (member.type == Member::kVolume) {
        member.SimplifyGeometry3D(model.nodes);
        ConformFaces(member);
    }
}

/// About how much work meshing the instruction is: its elements, as the area over the square of
/// the mean size, and its vertices.
double ExpectedWork(const MeshInstruction& instruction) {
    constexpr double kCoarseSizeFactor = 1000;  // as the mesher takes them

    const std::vector<Vertex_2D>& vertices = instruction.vertices;
    // The mean below would divide by zero.
    if (vertices.empty()) return 0;
    double meanSize = 0;
    for (const Vertex_2D& vertex : vertices) {
        meanSize += vertex.meshSize;
    }
    meanSize *= kGridScale / static_cast<double>(vertices.size());
    if (instruction.meshSize == 0) meanSize *= kCoarseSizeFactor;
    ClipperLib::Path outline;
    for (const int index : instruction.outline) {
        outline.push_back(vertices[index].position);
    }
    // An outline of 100 by 50 grid units with 4 vertices and a mean size of 10 gives 5000 / 100 +
    // 4 = 54. The area is signed by the outline's direction, hence the absolute value. Voids are
    // not subtracted, as an estimate is enough for ordering.
    const double elements = std::abs(ClipperLib::Area(outline)) / (meanSize * meanSize);
    // A mean size of 0 or NaN gives no finite count. It must not get into the result, since a NaN
    // would break the ordering that the sort needs.
    return (std::isfinite(elements) ? elements : 0) + static_cast<double>(vertices.size());
}

double ExpectedWork(const MeshInstruction3D& instruction) {
    return static_cast<double>(instruction.boundaryFaces.size());
}

/// Meshes the instructions into new slots of `cache`, one of the mesher's maps. After an exception
/// only the filled slots remain: a later run would take an empty one for a finished mesh.
///
/// The largest go first, so that no thread is left with a large one at the end.
template <class Instruction, class Cache>
void GenerateMeshes(const std::vector<Instruction>& instructions, const Mesher& mesher,
                    Cache& cache) {
    // Atomic, as the flags are set from several threads. They are created before any slot, so a
    // failure to allocate them leaves the cache untouched.
    std::vector<std::atomic<bool>> filled(instructions.size());
    try {
        for (const Instruction& instruction : instructions) {
            // The slots are all made here, on one thread, because an insertion may rehash the map
            // while others look up keys. The keys must differ from each other, or two threads
            // would write to the same slot.
            cache.try_emplace(instruction.key);
        }
        std::vector<std::pair<double, std::size_t>> order;
        for (std::size_t i = 0; i < instructions.size(); ++i) {
            // Negated so that an ascending sort puts the largest first: works of 54, 7 and 300 are
            // taken in the order 2, 0, 1. Equal works keep the order of their indices.
            order.emplace_back(-ExpectedWork(instructions[i]), i);
        }
        std::sort(order.begin(), order.end());
        ParallelForEachInTurn(order, [&](const std::pair<double, std::size_t>& entry) {
            mesher.GenerateMesh(instructions[entry.second]);
            // Set only once the mesh is in its slot; if `GenerateMesh` throws, the flag stays
            // false and the slot is erased below.
            filled[entry.second] = true;
        });
    } catch (...) {
        for (std::size_t i = 0; i < instructions.size(); ++i) {
            // Erasing a key that was never inserted does nothing, so this also holds when making
            // the slots failed halfway.
            if (!filled[i]) cache.erase(instructions[i].key);
        }
        throw;
    }
}

[[noreturn]] void Refuse(const Member& member, const std::string& fault) {
    // Never returns, so callers may go on as if the fault were ruled out; `CheckGeometry` uses
    // `found` right after such a test.
    throw std::invalid_argument("member " + std::to_string(member.id) + " has " + fault);
}

bool IsFinite(const Vec3<double>& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// Whether the axes of an area are perpendicular unit vectors, to within what rounding leaves of
/// them: others would stretch, flatten or fold its mesh.
bool IsOrthonormal(const Member& member) {
    constexpr double kRounding = 1e-6;
    const std::array<Vec3<double>, 3> axes{member.axis1, member.axis2, member.axis3};
    for (std::size_t i = 0; i < axes.size(); ++i) {
        for (std::size_t j = i; j < axes.size(); ++j) {
            const double expected = i == j ? 1 : 0;
            // For i == j the product is the squared length: a length of 1.0000004 passes, 1.000001
            // does not. The comparison is negated so that a NaN is refused as well.
            if (!(std::abs(Dot(axes[i], axes[j]) - expected) <= kRounding)) return false;
        }
    }
    return true;
}

/// Refuses a member whose place or sizes have no meaning. An area's mesh size must lie above its
/// tolerance, within which its nodes are merged, and be set in full mode.
void CheckGeometry(const Member& member, const Model& model, bool quick) {
    const bool meshed = member.type == Member::kLine || member.type == Member::kArea ||
                        member.type == Member::kVolume;
    if (meshed && std::isnan(member.meshSize)) Refuse(member, "a mesh size that is NaN");
    if (member.type == Member::kVolume) {
        for (const auto& face : member.faces) {
            for (const unsigned int node : face) {
                const auto found = model.nodes.find(node);
                if (found == model.nodes.end())
                    Refuse(member, "a face with a node not in the model");
                if (!IsFinite(found->second.position)) Refuse(member, "a node that is not finite");
            }
        }
        // A volume is placed by its nodes alone, so its frame and tolerance are not looked at.
        return;
    }
    const bool isLine = member.type == Member::kLine;
    if (!isLine && member.type != Member::kArea) return;
    for (const Vec3<double>& axis : {member.origin, member.axis1, member.axis2, member.axis3}) {
        if (!IsFinite(axis)) Refuse(member, "a frame that is not set or not finite");
    }
    if (isLine) {
        // A size that is not positive asks for nothing; one within the tolerance would divide the
        // line, and what it meets, into pieces that a host merges away.
        const auto merged = [&](double size) {
            // With a tolerance of 0.01, a size of 0.01 is refused, while 0.02, 0 and -1 pass.
            // Quick mode does not divide lines, so nothing is refused there. A NaN passes too,
            // which is why it is tested for separately.
            return !quick && size > 0 && member.tolerance >= size;
        };
        if (merged(member.meshSize)) Refuse(member, "a mesh size that is not above its tolerance");
        for (const Vertex_poly3D& vertex : member.poly.vertices) {
            if (!IsFinite(vertex.position)) Refuse(member, "a point that is not finite");
            if (std::isnan(vertex.meshSize) || std::isnan(vertex.lineMeshSize)) {
                Refuse(member, "a point whose mesh size is NaN");
            }
            if (merged(vertex.meshSize) || merged(vertex.lineMeshSize)) {
                Refuse(member, "a point whose mesh size is not above its tolerance");
            }
        }
        return;
    }
    if (!IsOrthonormal(member)) Refuse(member, "axes that are not perpendicular unit vectors");
    // Must come before the comparisons with the tolerance, which are all false for NaN and would
    // let it through.
    if (std::isnan(member.tolerance)) Refuse(member, "a tolerance that is NaN");
    for (const Shape2D& shape : member.shapes) {
        for (const Vertex_2D& point : shape.points) {
            // 0 takes the member's size.
            if (!(point.meshSize >= 0))
                Refuse(member, "a point whose mesh size is negative or NaN");
            if (point.meshSize > 0 && member.tolerance >= point.meshSize) {
                Refuse(member, "a point whose mesh size is not above its tolerance");
            }
        }
    }
    // A size of 0 is accepted in quick mode only, and the comparison with the tolerance below then
    // leaves it out.
    if (!std::isfinite(member.meshSize) || member.meshSize < 0 ||
        (!quick && member.meshSize == 0)) {
        Refuse(member, "a mesh size that is not finite and positive");
    }
    if (member.meshSize > 0 && member.tolerance >= member.meshSize) {
        Refuse(member, "a tolerance that is not below its mesh size");
    }
}

/// Refuses a model whose junctions could not be joined to within the tolerance.
void CheckTolerances(const Model& model, double tolerance) {
    // Negated so that a NaN counts as too small.
    const auto tooSmall = [](double value) { return !(value >= ModelMesher::kSmallestTolerance); };
    if (tooSmall(tolerance)) {
        throw std::invalid_argument("the tolerance of the model mesher is below 5 grid units");
    }
    for (const Member& member : model.members) {
        // Only lines and areas that take part in the intersection need a tolerance of this size;
        // other members may have any.
        const bool joins =
            member.intersect && (member.type == Member::kLine || member.type == Member::kArea);
        if (joins && tooSmall(member.tolerance)) {
            throw std::invalid_argument("the tolerance of member " + std::to_string(member.id) +
                                        " is below 5 grid units");
        }
    }
}

}  // namespace

// The tolerance is kept in model units and in grid units, as the steps that join members take
// both. Both initializers read the parameter, not the field.
ModelMesher::ModelMesher(double tolerance) : tolerance(tolerance), tolerance64(ToGrid(tolerance)) {}

std::vector<std::pair<int, int>> ModelMesher::PrepareMembers(Model& model, bool quick) const {
    std::optional<TimedPhase> opening(std::in_place, "p0_run_scope");
    RunScope run(model);
    opening.reset();
    // Has to run on success and on failure alike, so it is called on both paths below, timed as a
    // phase of its own.
    const auto finish = [&] {
        const TimedPhase phase("p9_run_scope");
        run.Finish();
    };
    std::vector<std::pair<int, int>> joined;
    try {
        {
            const TimedPhase phase("p1_simplify");
            ParallelForEach(model.members, [&](Member& member) { Simplify(member, model); });
        }
        // Works on the simplified shapes, so it must follow the step above and come before the
        // offsets. In quick mode `joined` stays empty.
        if (!quick) joined = IntersectMembers(model, {tolerance, tolerance64});
        // Ends with the try block, so its time is closed before `finish` starts the next phase,
        // even after an exception.
        const TimedPhase phase("p3_offsets");
        ParallelForEach(model.members, [](Member& member) {
            if (member.type == Member::kArea) member.CalculateOffsetRegions();
        });
    } catch (...) {
        finish();
        throw;
    }
    // Outside the try block, so an exception thrown by `finish` itself does not make it run a
    // second time.
    finish();
    return joined;
}

std::map<unsigned int, std::array<Mesh3D, 3>> ModelMesher::Mesh(Model& model,
                                                                Mesher& mesher) const {
    // All checks come before `PrepareMembers`, which changes the model: one that is refused here
    // is left as it was.
    if (!mesher.quick) CheckTolerances(model, tolerance);
    for (const Member& member : model.members) {
        CheckGeometry(member, model, mesher.quick);
    }
    const std::vector<std::pair<int, int>> joined = PrepareMembers(model, mesher.quick);
    std::optional<TimedPhase> phase(std::in_place, "p4_instructions");
    std::vector<MeshInstruction> instructions = GenerateMeshInstructions(model, mesher);
    // `emplace` destroys the running phase before it starts the next, so the phases follow each
    // other without overlap.
    phase.emplace("p5_mesh2d");
    GenerateMeshes(instructions, mesher, mesher.meshes2D);
    ParallelRelease(instructions);
    phase.emplace("p6_instructions3d");
    std::vector<MeshInstruction3D> instructions3D = GenerateMeshInstructions3D(model, mesher);
    phase.emplace("p7_mesh3d");
    GenerateMeshes(instructions3D, mesher, mesher.meshes3D);
    ParallelRelease(instructions3D);

    phase.emplace("p8a_rigid_links");
    if (!mesher.quick) {
        for (const Member& member : model.members) {
            // Covers the keys of all members, including those whose mesh was kept from an earlier
            // run. `at` throws if a key has no mesh, so the regions must have been meshed by now.
            for (const std::uint64_t key : member.fullKeys) {
                LinkRigidCutouts(member, mesher.meshes2D.at(key));
            }
        }
    }
    phase.emplace("p8b_assembly");
    auto meshes = AssembleMeshes(model, mesher);
    phase.emplace("p8c_open_junctions");
    // `joined` holds the pairs found by the intersection. The report needs the assembled meshes
    // and therefore comes last.
    ReportOpenJunctions(model, joined, mesher, {tolerance, tolerance64}, meshes);
    return meshes;
}

}  // namespace Korva::Util::Mesh
