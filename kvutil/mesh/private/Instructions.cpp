/*
 * Turns the regions of areas, the faces of volumes and the volumes themselves into instructions
 * for the mesher, each named by a hash key of its content so that equal work is meshed once. For
 * each member, in parallel, a build function writes the keys into that member and returns its
 * instructions; a serial pass then drops those that the mesher holds or that came earlier. Planar
 * instructions must be generated and carried out before those for volumes, since a volume is put
 * together from the meshes found under its faces' keys.
 */
#include "kvutil/mesh/private/Instructions.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include <boost/container_hash/hash.hpp>

#include "kvutil/mesh/ModelMesher.h"
#include "kvutil/mesh/private/Frame.h"
#include "kvutil/mesh/private/Lists.h"
#include "kvutil/mesh/private/Parallel.h"

namespace Korva::Util::Mesh {
namespace {

// Full takes the member's mesh size, free points and segments; Coarse takes only the outline and
// the voids, with size 0.
enum class Variant { Full, Coarse };

// The sign of the size tells the mesher what to make: a negative one asks for triangles only.
MeshInstruction FineInstruction(const Member& member, const MeshRegion& region, bool quick) {
    MeshInstruction instruction = CreateMeshInstruction(
        region.vertices, region.outline, region.freePoints, region.voids, region.segments,
        ToGrid(member.trianglesOnly ? -member.meshSize : member.meshSize), quick);
    // ToGrid would turn an infinite or NaN tolerance into the largest grid value, so such a
    // tolerance counts as 0, as does a negative one. A tolerance of 0.008 gives 8000.
    instruction.separation =
        std::isfinite(member.tolerance) ? std::max(ToGrid(member.tolerance), 0LL) : 0;
    // Taken again because the separation was set after the instruction was created.
    instruction.key = InstructionKey(instruction);
    return instruction;
}

/// Rigid links are kept with the cached mesh. Without the footprints in its key, a slab with rigid
/// columns would share its mesh, and links or the lack of them, with one that has mere openings.
void AddRigidCutoutsToKey(const Member& member, std::size_t& key) {
    // Each footprint, with its primary point last, goes into an otherwise empty instruction that
    // serves only to be hashed. All cutouts of the member count, in their order, even those
    // outside the region at hand.
    for (const RigidCutout& cutout : member.rigidCutouts) {
        MeshInstruction footprint;
        footprint.vertices = cutout.polygon;
        footprint.vertices.push_back(cutout.primary);
        boost::hash_combine(key, InstructionKey(footprint));
    }
}

/// The rigid cutouts of a member, found by the box round each.
class Footprints {
public:
    // Keeps a reference, so the member must outlive this object and its cutouts must stay as they
    // are.
    explicit Footprints(const Member& member) : m_member(member) {
        for (std::size_t i = 0; i < member.rigidCutouts.size(); ++i) {
            m_byBox.emplace(BoxOf(member.rigidCutouts[i].polygon), i);
        }
    }

    /// The voids of the region that a footprint left as it was: the same box, every corner of the
    /// footprint a vertex of the void, and the same area.
    std::vector<std::size_t> In(const MeshRegion& region) const {
        std::vector<std::size_t> found;
        if (m_byBox.empty()) return found;
        for (std::size_t v = 0; v < region.voids.size(); ++v) {
            const std::vector<Vertex_2D> loop = region.VertexPath(region.voids[v]);
            // Equal boxes only narrow the choice, and several footprints may share one. The break
            // lists a void once even if more than one of them fits.
            for (auto [entry, end] = m_byBox.equal_range(BoxOf(loop)); entry != end; ++entry) {
                if (IsLeftAsItWas(m_member.rigidCutouts[entry->second].polygon, loop)) {
                    found.push_back(v);
                    break;
                }
            }
        }
        return found;
    }

private:
    using Box = std::array<long long, 4>;

    // Smallest X and Y, then largest X and Y. No points give an inverted box.
    static Box BoxOf(const std::vector<Vertex_2D>& points) {
        Box box{LLONG_MAX, LLONG_MAX, LLONG_MIN, LLONG_MIN};
        for (const Vertex_2D& point : points) {
            box = {std::min(box[0], point.position.X), std::min(box[1], point.position.Y),
                   std::max(box[2], point.position.X), std::max(box[3], point.position.Y)};
        }
        return box;
    }

    // Without the sign, since a void and its footprint may run in opposite directions.
    static double Area(const std::vector<Vertex_2D>& points) {
        ClipperLib::Path path;
        for (const Vertex_2D& point : points) {
            path.push_back(point.position);
        }
        return std::abs(ClipperLib::Area(path));
    }

    static bool IsLeftAsItWas(const std::vector<Vertex_2D>& polygon,
                              const std::vector<Vertex_2D>& loop) {
        constexpr double kSameArea = 1e-9;
        const bool cornersKept = std::all_of(polygon.begin(), polygon.end(), [&](const auto& p) {
            return std::any_of(loop.begin(), loop.end(),
                               [&](const auto& q) { return q.position == p.position; });
        });
        // The loop may have more points than the footprint. One added on a sloping edge is rounded
        // to the grid and shifts the area a little, hence the margin: a footprint of 500,000 by
        // 500,000 grid units may differ by 250 square units.
        const double area = Area(polygon);
        return cornersKept && std::abs(Area(loop) - area) <= kSameArea * area;
    }

    const Member& m_member;
    std::unordered_multimap<Box, std::size_t, boost::hash<Box>> m_byBox;
};

MeshInstruction RegionInstruction(const Member& member, const MeshRegion& region, Variant variant,
                                  const Mesher& mesher, const Footprints& footprints) {
    MeshInstruction instruction = variant == Variant::Full
                                      ? FineInstruction(member, region, false)
                                      : CreateMeshInstruction(region.vertices, region.outline, {},
                                                              region.voids, {}, 0, false);
    if (variant == Variant::Full) {
        instruction.footprints = footprints.In(region);
        // The footprints change the content, so the key is taken afresh. This must come before the
        // cutouts are mixed in, or it would wipe them out.
        if (!instruction.footprints.empty()) instruction.key = InstructionKey(instruction);
        AddRigidCutoutsToKey(member, instruction.key);
    }

    // A quick run makes do with one mesh for both variants, unless a full run left the real one.
    if (mesher.quick && !mesher.HasMesh(instruction.key)) {
        // Both variants of a region get the same instruction here, hence the same key, and
        // NewInstructions keeps just one of them.
        return FineInstruction(member, region, true);
    }
    return instruction;
}

std::vector<MeshInstruction> PlanarInstructions(Member& member, const Mesher& mesher) {
    std::vector<MeshInstruction> instructions;
    const Footprints footprints(member);
    const auto add = [&](const MeshRegion& region, Variant variant) {
        // The key is returned as a copy, so it stays valid when the vector grows.
        return instructions
            .emplace_back(RegionInstruction(member, region, variant, mesher, footprints))
            .key;
    };
    if (member.type == Member::kArea) {
        for (const MeshRegion& region : member.regions) {
            member.fullKeys.push_back(add(region, Variant::Full));
            member.coarseKeys.push_back(add(region, Variant::Coarse));
        }
        for (const MeshRegion& region : member.offsetRegions) {
            member.offsetKeys.push_back(add(region, Variant::Coarse));
        }
    } else if (member.type == Member::kVolume) {
        for (std::size_t r = 0; r < member.regions.size(); ++r) {
            // Face records run parallel to the regions: record r takes the key of region r.
            member.faceRecords[r].key = add(member.regions[r], Variant::Full);
        }
    }
    return instructions;
}

/// Collects the vertices of an instruction. Each becomes the first earlier one that is near enough.
class VertexMerger {
public:
    // The merge distance must be set, and not zero, before the first Add, since the cell width is
    // derived from it.
    explicit VertexMerger(MeshInstruction3D& instruction) : m_instruction(instruction) {}

    // A vertex that joins an earlier one leaves that one's position and mesh size as they were.
    // Joining does not chain: of points at 0, 0.9 and 1.8 reaches, the second joins the first, but
    // the third stays, as the second was never stored.
    int Add(const Vertex_3D& vertex) {
        if (const std::optional<int> index = Find(vertex.position)) return *index;
        const int index = static_cast<int>(m_instruction.vertices.size());
        m_instruction.vertices.push_back(vertex);
        m_cells.emplace(CellOf(vertex.position, 0), index);
        return index;
    }

private:
    using Cell = std::array<long long, 3>;

    /// The cell that holds `p` moved by `shift` times the reach along every axis.
    Cell CellOf(const Vec3<double>& p, double shift) const {
        constexpr double kCellWidth = 4;  // reaches, so that a search spans two cells at most
        const double reach = std::sqrt(m_instruction.mergeDistance);
        const auto cell = [&](double x) {
            // Floor keeps cells equally wide on both sides of zero. A point at 4.5 reaches is
            // searched for from 3.5 to 5.5, in cells 0 and 1; one at 2 reaches only in cell 0.
            return Truncate(std::floor((x / reach + shift) / kCellWidth));
        };
        return {cell(p.x), cell(p.y), cell(p.z)};
    }

    std::optional<int> Find(const Vec3<double>& p) const {
        const Cell low = CellOf(p, -1);
        const Cell high = CellOf(p, 1);
        std::optional<int> first;
        const auto search = [&](const Cell& cell) {
            for (auto [entry, end] = m_cells.equal_range(cell); entry != end; ++entry) {
                const int index = entry->second;
                const Vec3<double> gap = m_instruction.vertices[index].position - p;
                // Both sides are squared. The lowest index wins, so the result does not depend on
                // the order within the hash map.
                if (Dot(gap, gap) < m_instruction.mergeDistance && (!first || index < *first)) {
                    first = index;
                }
            }
        };
        // Where low and high agree, the same cell is searched again, which changes nothing.
        for (const long long x : {low[0], high[0]}) {
            for (const long long y : {low[1], high[1]}) {
                for (const long long z : {low[2], high[2]}) {
                    search({x, y, z});
                }
            }
        }
        return first;
    }

    MeshInstruction3D& m_instruction;
    std::unordered_multimap<Cell, int, boost::hash<Cell>> m_cells;
};

std::vector<MeshInstruction3D> VolumeInstructions(Member& member, const Mesher& mesher) {
    if (member.type != Member::kVolume) return {};

    std::vector<MeshInstruction3D> instructions(1);
    MeshInstruction3D& instruction = instructions.front();
    // The faces were meshed each on its own grid: their common vertices lie a few grid units apart.
    const double merge = std::max(member.tolerance, ModelMesher::kSmallestTolerance);
    // Kept squared, as VertexMerger compares it with squared gaps: 0.01 becomes 0.0001.
    instruction.mergeDistance = merge * merge;
    VertexMerger merger(instruction);
    for (const FaceRecord& face : member.faceRecords) {
        const Mesh2D& mesh = mesher.GetMesh2D(face.key);
        // Maps each node of the face's mesh to its vertex in the volume. With merged = {0, 1, 7,
        // 8}, the element {1, 3, 2} becomes {1, 8, 7}.
        const std::vector<int> merged = Map(mesh.vertices, [&](const Vertex_2D& vertex) {
            return merger.Add({Frame::Of(face).ToModel(vertex.position), vertex.meshSize});
        });
        const auto translate = [&](const std::vector<int>& list) {
            return Map(list, [&](int index) { return merged[index]; });
        };
        Append(instruction.boundaryFaces, Map(mesh.elements, translate));
        Append(instruction.faceOutline, Map(mesh.edges.areas, translate));
    }
    // Only now are all faces in, so the key covers the whole surface.
    member.volumeKey = instruction.key = InstructionKey3D(instruction);
    return instructions;
}

// Each task writes only its own member and its own slot, and the mesher must not change meanwhile.
// The slots are then read in model order, so the result does not depend on how the threads ran.
template <class Instruction>
std::vector<Instruction> NewInstructions(Model& model, const Mesher& mesher,
                                         std::vector<Instruction> (*build)(Member&,
                                                                           const Mesher&)) {
    std::vector<std::vector<Instruction>> byMember(model.members.size());
    ParallelFor(byMember.size(),
                [&](std::size_t i) { byMember[i] = build(model.members[i], mesher); });

    std::vector<Instruction> fresh;
    std::unordered_set<std::size_t> seen;
    for (std::vector<Instruction>& instructions : byMember) {
        for (Instruction& instruction : instructions) {
            // A dropped instruction loses nothing: its member already holds the key under which
            // the mesh is found.
            if (!mesher.HasMesh(instruction.key) && seen.insert(instruction.key).second) {
                fresh.push_back(std::move(instruction));
            }
        }
    }
    return fresh;
}

}  // namespace

// Adds to the key lists of areas without clearing them, so they match the regions by index only if
// they were empty before.
std::vector<MeshInstruction> GenerateMeshInstructions(Model& model, const Mesher& mesher) {
    return NewInstructions(model, mesher, PlanarInstructions);
}

std::vector<MeshInstruction3D> GenerateMeshInstructions3D(Model& model, const Mesher& mesher) {
    return NewInstructions(model, mesher, VolumeInstructions);
}

}  // namespace Korva::Util::Mesh
