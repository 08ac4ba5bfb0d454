/*
 * Gathers the meshes of the members into model space, in three slots for each member id, and ties
 * the nodes round rigid cutouts to a primary vertex. `AssembleMeshes` groups the members by id and
 * spreads the ids over threads; within an id, members are added in model order, with their indices
 * shifted past the vertices already in the slot. Areas fill the slots from their full, coarse and
 * offset keys, while lines and volumes use only the first. `LinkRigidCutouts` has to run on a
 * planar mesh before assembly, which merely copies the links it finds.
 */
#include "kvutil/mesh/private/Assembly.h"

#include <algorithm>
#include <numeric>

#include "kvutil/mesh/private/Lists.h"
#include "kvutil/mesh/private/MemberRegions.h"
#include "kvutil/mesh/private/Parallel.h"
#include "kvutil/mesh/private/PointBuckets.h"
#include "kvutil/mesh/private/Polygons.h"
#include "kvutil/mesh/private/RegionIndex.h"

namespace Korva::Util::Mesh {
namespace {

using Slots = std::array<Mesh3D, 3>;

int VertexCount(const Mesh3D& mesh) {
    return static_cast<int>(mesh.vertices.size());
}

/// `source` is a `Mesh2D` or an `ElementGroup` whose vertices now start at `offset`.
template <class Source>
void AppendElements(ElementGroup& group, const Source& source, int offset) {
    // Reserved only for the first source: an exact reservation at each append could force a
    // reallocation every time.
    if (group.elements.empty()) group.elements.reserve(source.elements.size());
    for (const std::vector<int>& element : source.elements) {
        group.elements.push_back(Shifted(element, offset));
    }
    Append(group.boundaryEdges, Shifted(source.boundaryEdges, offset));
    // A copy, because the source may be a mesh in the mesher's cache and must keep its own
    // numbering.
    MeshEdges edges = source.edges;
    edges.IncrementVertices(offset);
    group.edges.AppendEdges(edges);
}

// The group keeps a pointer to `mesh`, not a copy, so the mesh must outlive the group or the
// caller must clear `sourceMesh`. After several meshes for one group, it points to the last.
void AppendMesh2D(Mesh3D& target, const Mesh2D& mesh, const Member& member) {
    ElementGroup& group = target.groups[member.group];
    group.sourceMesh = &mesh;
    group.origin = group.planePoint = member.origin;
    group.axis1 = member.axis1;
    group.axis2 = member.axis2;
    group.axis3 = group.planeNormal = member.axis3;
    group.axis4 = member.axis4;
    group.memberValue = member.memberValue;

    // Read before the vertices go in: with 100 already there, index 3 of the mesh becomes 103.
    const int offset = VertexCount(target);
    target.AddVertices(member.to3D(mesh.vertices));
    AppendElements(group, mesh, offset);
    // Crowded corners are stored as positions, so they need no shift.
    for (const auto& [a, b] : mesh.crowdedCorners) {
        target.crowdedCorners.push_back(
            {member.to3D(mesh.vertices[a]).position, member.to3D(mesh.vertices[b]).position});
    }
    for (const RigidLink& link : mesh.rigidLinks) {
        GroupRigidLink& shifted = group.rigidLinks.emplace_back();
        shifted.primaryNode = link.primaryNode + offset;
        for (const int node : link.nodes) {
            shifted.nodes.insert(node + offset);
        }
    }
}

void AppendMesh3D(Mesh3D& target, const Mesh3D& mesh, const Member& member) {
    const int offset = VertexCount(target);
    // Group 0 marks its vertices as an inclusive range: 5 vertices added after 40 give 40 to 44.
    // An empty mesh leaves the range as it was.
    if (member.group == 0 && !mesh.vertices.empty()) {
        target.firstLineVertex = offset;
        target.lastLineVertex = offset + VertexCount(mesh) - 1;
    }
    target.AddVertices(mesh.vertices);

    ElementGroup& group = target.groups[member.group];
    // The groups of the source all go into the member's one group, whatever their keys.
    for (const auto& [key, source] : mesh.groups) {
        group.isLine = source.isLine;
        Append(group.partnerStations, source.partnerStations);
        Append(group.compositeSpans, source.compositeSpans);
        AppendElements(group, source, offset);
    }
}

/// The member's shapes as edges, without elements.
Mesh2D RawShapes(const Member& member) {
    Mesh2D mesh;
    for (const Shape2D& shape : member.shapes) {
        std::vector<int> indices(shape.points.size());
        // Numbered before the points are appended, so each shape has vertices of its own: shapes
        // of 4 and 3 points get 0 to 3 and 4 to 6.
        std::iota(indices.begin(), indices.end(), static_cast<int>(mesh.vertices.size()));
        Append(mesh.vertices, shape.points);
        switch (shape.type) {
            case Shape2D::kSolid:
                mesh.edges.areas.push_back(indices);
                break;
            case Shape2D::kHole:
                mesh.edges.voids.push_back(indices);
                break;
            case Shape2D::kLine:
            case Shape2D::kPolyline:
                mesh.edges.lines.push_back(indices);
                break;
            case Shape2D::kPoints:
                Append(mesh.edges.points, indices);
                break;
        }
    }
    return mesh;
}

void AssembleArea(Mesh3D& slot, const std::vector<std::uint64_t>& keys, const Member& member,
                  const Mesher& mesher) {
    if (keys.empty()) {
        AppendMesh2D(slot, RawShapes(member), member);
        // The raw mesh was a temporary and is gone by now, so the pointer that `AppendMesh2D`
        // stored must be cleared.
        slot.groups[member.group].sourceMesh = nullptr;
    }
    for (const std::uint64_t key : keys) {
        const Mesh2D& mesh = mesher.GetMesh2D(key);
        // One mesh without elements marks the whole slot, and later meshes can't unmark it. A
        // quick mesher isn't held to having elements.
        slot.incomplete |= !mesher.quick && mesh.elements.empty();
        AppendMesh2D(slot, mesh, member);
    }
}

// `loops` mirrors the polylines, with a vertex index in place of each point, so a triangle's
// corner is found by its polyline and point numbers. A number out of range throws from `at`.
void AddSurface(Mesh3D& mesh, ElementGroup& group, const SurfaceRecord& surface) {
    const auto loops = Map(surface.polylines, [&](const std::vector<Vec3<double>>& polyline) {
        return Map(polyline, [&](const Vec3<double>& point) { return mesh.AddVertex({point, 0}); });
    });
    Append(group.edges.voids, loops);
    for (const auto& triangle : surface.triangles) {
        group.elements.push_back(Map(triangle, [&](const SectionCorner& corner) {
            return loops.at(corner.polyline).at(corner.point);
        }));
    }
}

void AssembleLine(Mesh3D& slot, const Member& member, const Mesher& mesher) {
    Mesh3D mesh = mesher.GenerateMesh(member.poly, member.group);
    // Surfaces are added while the mesh still has its own numbering; `AppendMesh3D` then shifts
    // them with the rest.
    if (member.cutter) {
        for (const SurfaceRecord& surface : member.surfaces) {
            AddSurface(mesh, mesh.groups[member.group], surface);
        }
    }
    AppendMesh3D(slot, mesh, member);
}

void AssembleVolume(Mesh3D& slot, const Member& member, const Mesher& mesher) {
    // Copies the cached mesh over the slot instead of appending to it, so whatever the slot held
    // before is replaced.
    slot = mesher.GetMesh3D(member.volumeKey);
    slot.incomplete = !mesher.quick && slot.groups[0].elements.empty();
}

void AssembleMember(Slots& slots, const Member& member, const Mesher& mesher) {
    switch (member.type) {
        case Member::kLine:
            AssembleLine(slots[0], member, mesher);
            break;
        case Member::kArea:
            AssembleArea(slots[0], member.fullKeys, member, mesher);
            AssembleArea(slots[1], member.coarseKeys, member, mesher);
            AssembleArea(slots[2], member.offsetKeys, member, mesher);
            break;
        case Member::kVolume:
            AssembleVolume(slots[0], member, mesher);
            break;
    }
}

/// The members of one id, which go into its slots one after another.
struct IdEntry {
    Slots* slots;
    std::size_t first;  ///< Into the members sorted by id.
    std::size_t last;
    std::size_t work;
};

/// About how much copying the member's meshes is: their vertices and elements.
std::size_t ExpectedWork(const Member& member, const Mesher& mesher) {
    // Serves only to order the jobs, so a rough count will do; it starts at 1, so no member counts
    // as free.
    std::size_t work = 1;
    if (member.type == Member::kArea) {
        for (const auto* keys : {&member.fullKeys, &member.coarseKeys, &member.offsetKeys}) {
            for (const std::uint64_t key : *keys) {
                const Mesh2D& mesh = mesher.GetMesh2D(key);
                work += mesh.vertices.size() + mesh.elements.size();
            }
        }
    } else if (member.type == Member::kLine) {
        work += member.poly.vertices.size() + member.poly.partnerStations.size();
    } else if (member.type == Member::kVolume) {
        const Mesh3D& mesh = mesher.GetMesh3D(member.volumeKey);
        work += mesh.vertices.size();
    }
    return work;
}

}  // namespace

void LinkRigidCutouts(const Member& member, Mesh2D& mesh) {
    if (mesh.rigidLinksDone) return;
    if (member.rigidCutouts.empty()) {
        mesh.rigidLinksDone = true;
        return;
    }

    const double distance = FootprintDistance(member);
    std::vector<Vertex_2D> primaries;
    std::vector<RigidLink> links;
    const PointBuckets buckets(mesh.vertices, std::max(mesh.inputNodeCount, 0));
    const IndexedRegions indexed(member.regions);
    for (const RigidCutout& cutout : member.rigidCutouts) {
        RigidLink link;
        // The primaries are appended after the loop, so each index is worked out in advance: with
        // 200 vertices, the second cutout's primary is 201.
        link.primaryNode = static_cast<int>(mesh.vertices.size() + primaries.size());
        primaries.push_back(cutout.primary);
        buckets.VisitNear(cutout.polygon, distance, [&](int i) {
            const IntPoint& point = mesh.vertices[i].position;
            if (NearBoundary(point, cutout.polygon, distance) && OnArea(member, point)) {
                link.nodes.insert(i);
            }
        });
        // A cutout with no nodes near it gets no link, but its primary stays in the list, as the
        // later indices count on it.
        if (!link.nodes.empty()) links.push_back(std::move(link));
    }
    mesh.vertices.insert(mesh.vertices.end(), primaries.begin(), primaries.end());
    mesh.rigidLinks = std::move(links);
    mesh.rigidLinksDone = true;
}

std::map<unsigned int, Slots> AssembleMeshes(const Model& model, const Mesher& mesher) {
    const std::vector<Member>& members = model.members;
    // The positions of the members by id, in model order within each id.
    std::vector<std::pair<unsigned int, int>> byId;
    byId.reserve(members.size());
    for (int i = 0; i < std::ssize(members); ++i) {
        byId.emplace_back(members[i].id, i);
    }
    // Sorting by id and then position makes vertex numbering within an id follow the model's
    // order.
    std::sort(byId.begin(), byId.end());

    std::map<unsigned int, Slots> meshes;
    std::vector<IdEntry> entries;
    for (std::size_t first = 0; first < byId.size();) {
        std::size_t last = first + 1;
        while (last < byId.size() && byId[last].first == byId[first].first) {
            ++last;
        }
        // Ids come in ascending order, so the end is the right hint. Map nodes don't move, so the
        // pointer kept in the entry stays good as more ids are added.
        Slots& slots = meshes.emplace_hint(meshes.end(), byId[first].first, Slots())->second;
        IdEntry& entry = entries.emplace_back(IdEntry{&slots, first, last, 0});
        for (std::size_t k = first; k < last; ++k) {
            entry.work += ExpectedWork(members[byId[k].second], mesher);
        }
        first = last;
    }
    // The heaviest ids start first, so that a long job isn't left running alone at the end.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const IdEntry& a, const IdEntry& b) { return a.work > b.work; });
    // Each entry writes only to its own slots, so the threads need no lock there. Members sharing
    // an id must stay in one entry.
    ParallelForEachInTurn(entries, [&](const IdEntry& entry) {
        for (std::size_t k = entry.first; k < entry.last; ++k) {
            AssembleMember(*entry.slots, members[byId[k].second], mesher);
        }
    });
    return meshes;
}

}  // namespace Korva::Util::Mesh
