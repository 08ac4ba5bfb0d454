#include "kvutil/mesh/Helpers.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <utility>

namespace Korva::Util::Mesh {
namespace {

using Face = std::array<unsigned int, 3>;
using Edge = std::array<int, 2>;
using Nodes = std::map<unsigned int, Vertex_3D>;

/// One more than the largest node id.
constexpr std::uint64_t kIdCount = std::uint64_t{1} << 32;

/// A host's id as the key of its node.
unsigned int NodeId(int id) {
    return static_cast<unsigned int>(id);
}

/// The first id of a run of `count` ids that name no node, from `from` on if there is room, else
/// from 0.
unsigned int FirstFreeRun(const Nodes& nodes, unsigned int from, std::uint64_t count) {
    for (const std::uint64_t start : {std::uint64_t{from}, std::uint64_t{0}}) {
        std::uint64_t first = start;
        for (auto node = nodes.lower_bound(static_cast<unsigned int>(start));
             node != nodes.end() && node->first < first + count; ++node) {
            first = std::uint64_t{node->first} + 1;
        }
        if (first + count <= kIdCount) return static_cast<unsigned int>(first);
    }
    throw std::length_error("the model has no room for the ids of the new nodes");
}

/// The id of the base node under each terrain point, in the order of the points: the terrain id
/// shifted past all of them, by the largest id plus one when none is negative. Where a shifted id
/// would name a terrain point or a node that the model has, they take the lowest free ids instead.
std::vector<unsigned int> BaseIds(const Nodes& nodes, const std::map<int, Vec3<double>>& points) {
    if (points.empty()) return {};
    std::set<unsigned int> terrainIds;
    for (const auto& [id, point] : points) {
        terrainIds.insert(NodeId(id));
    }
    const auto isTaken = [&](unsigned int id) {
        return terrainIds.contains(id) || nodes.contains(id);
    };

    const std::int64_t lowest = std::min(points.begin()->first, 0);
    const std::int64_t highest = std::max(points.rbegin()->first, 0);
    const std::int64_t shift = highest - lowest + 1;
    std::vector<unsigned int> shifted;
    for (const auto& [id, point] : points) {
        shifted.push_back(static_cast<unsigned int>(id + shift));  // modulo the count of ids
    }
    if (std::none_of(shifted.begin(), shifted.end(), isTaken)) return shifted;

    std::vector<unsigned int> lowestFree;
    std::uint64_t candidate = 0;
    while (lowestFree.size() < points.size()) {
        if (candidate == kIdCount) throw std::length_error("the model has no room for a base");
        const auto id = static_cast<unsigned int>(candidate++);
        if (!isTaken(id)) lowestFree.push_back(id);
    }
    return lowestFree;
}

/// The edges that only one triangle has, directed as in that triangle.
std::vector<Edge> FindBoundaryEdges(const std::vector<std::array<int, 3>>& triangles) {
    std::map<std::pair<int, int>, std::vector<Edge>> uses;
    for (const auto& triangle : triangles) {
        for (int k = 0; k < 3; ++k) {
            const Edge edge{triangle[k], triangle[(k + 1) % 3]};
            uses[std::minmax(edge[0], edge[1])].push_back(edge);
        }
    }
    std::vector<Edge> boundary;
    for (const auto& [ends, edges] : uses) {
        if (edges.size() == 1) boundary.push_back(edges.front());
    }
    return boundary;
}

/// Two triangles for each cell of each side, facing into the box.
void AddBoxFaces(std::vector<Face>& faces, unsigned int firstId, const std::array<int, 3>& counts) {
    const int nx = counts[0];
    const int ny = counts[1];
    const int nz = counts[2];
    const auto id = [&](unsigned int k, unsigned int j, unsigned int i) {
        return firstId + (k * (ny + 1) + j) * (nx + 1) + i;
    };
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {  // bottom and top
            faces.push_back({id(0, j, i), id(0, j + 1, i + 1), id(0, j + 1, i)});
            faces.push_back({id(0, j, i), id(0, j, i + 1), id(0, j + 1, i + 1)});
            faces.push_back({id(nz, j, i), id(nz, j + 1, i), id(nz, j, i + 1)});
            faces.push_back({id(nz, j + 1, i), id(nz, j + 1, i + 1), id(nz, j, i + 1)});
        }
    }
    for (int k = 0; k < nz; ++k) {
        for (int i = 0; i < nx; ++i) {  // front and back
            faces.push_back({id(k, 0, i), id(k + 1, 0, i), id(k, 0, i + 1)});
            faces.push_back({id(k + 1, 0, i), id(k + 1, 0, i + 1), id(k, 0, i + 1)});
            faces.push_back({id(k, ny, i + 1), id(k + 1, ny, i + 1), id(k, ny, i)});
            faces.push_back({id(k + 1, ny, i + 1), id(k + 1, ny, i), id(k, ny, i)});
        }
        for (int j = 0; j < ny; ++j) {  // left and right
            faces.push_back({id(k, j + 1, 0), id(k + 1, j + 1, 0), id(k, j, 0)});
            faces.push_back({id(k + 1, j + 1, 0), id(k + 1, j, 0), id(k, j, 0)});
            faces.push_back({id(k, j, nx), id(k + 1, j, nx), id(k, j + 1, nx)});
            faces.push_back({id(k + 1, j, nx), id(k + 1, j + 1, nx), id(k, j + 1, nx)});
        }
    }
}

}  // namespace

Member Helpers::CreateMember(int id, double meshSize, double tolerance) {
    constexpr long long kNominalRadius = 10;  // a volume meets nothing

    Member member(static_cast<unsigned int>(id), 0, tolerance);
    member.type = Member::kVolume;
    member.meshSize = meshSize;
    member.boundingRadius = kNominalRadius;
    member.origin = {0, 0, 0};
    member.axis1 = {1, 0, 0};
    member.axis2 = {0, 1, 0};
    member.axis3 = {0, 0, 1};
    return member;
}

void Helpers::CreateAxisAlignedMesh(Model& model, Member& member, const std::array<int, 3>& counts,
                                    const Vec3<double>& spacing, const Vec3<double>& origin,
                                    double meshSize) {
    std::uint64_t nodeCount = 1;
    for (const int cells : counts) {
        nodeCount *= static_cast<std::uint64_t>(std::max(cells + std::int64_t{1}, std::int64_t{0}));
    }
    const unsigned int firstId =
        FirstFreeRun(model.nodes, static_cast<unsigned int>(model.nodes.size()), nodeCount);
    unsigned int id = firstId;
    for (int k = 0; k <= counts[2]; ++k) {
        for (int j = 0; j <= counts[1]; ++j) {
            for (int i = 0; i <= counts[0]; ++i) {
                const Vec3<double> step{i * spacing.x, j * spacing.y, k * spacing.z};
                model.nodes[id++] = {origin + step, meshSize};
            }
        }
    }
    AddBoxFaces(member.faces, firstId, counts);
}

void Helpers::CreateMeshFromTINSurface(Model& model, Member& member,
                                       std::map<int, Vec3<double>> points,
                                       const std::vector<std::array<int, 3>>& triangles,
                                       double baseLevel, double meshSize) {
    for (const auto& triangle : triangles) {
        for (const int id : triangle) {
            if (!points.contains(id)) throw std::out_of_range("a terrain triangle names no point");
        }
    }
    std::map<int, unsigned int> baseOf;
    const std::vector<unsigned int> baseIds = BaseIds(model.nodes, points);
    auto baseId = baseIds.begin();
    for (const auto& [id, point] : points) {
        baseOf.emplace(id, *baseId++);
    }
    const auto top = NodeId;
    const auto base = [&](int id) { return baseOf.at(id); };

    for (const auto& [id, point] : points) {
        model.nodes[top(id)] = {point, meshSize};
    }
    for (const auto& [id, point] : points) {
        model.nodes[base(id)] = {{point.x, point.y, baseLevel}, meshSize};
    }

    for (const auto& [a, b, c] : triangles) {
        member.faces.push_back({top(a), top(b), top(c)});
    }
    for (const auto& [a, b, c] : triangles) {
        member.faces.push_back({base(a), base(c), base(b)});
    }
    for (const auto& [u, v] : FindBoundaryEdges(triangles)) {
        // The top crosses the edge from u to v, so its wall crosses it from v to u: every face is
        // wound the way of the top.
        member.faces.push_back({top(v), top(u), base(u)});
        member.faces.push_back({top(v), base(u), base(v)});
    }
}

}  // namespace Korva::Util::Mesh
