#include "kvutil/mesh/Helpers.h"

#include <algorithm>
#include <utility>

namespace Korva::Util::Mesh {
namespace {

using Face = std::array<unsigned int, 3>;
using Edge = std::array<int, 2>;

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
    const auto firstId = static_cast<unsigned int>(model.nodes.size());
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
    const auto top = [](int id) { return static_cast<unsigned int>(id); };
    const unsigned int offset = top(points.empty() ? 0 : std::max(points.rbegin()->first, 0)) + 1;
    const auto base = [&](int id) { return top(id) + offset; };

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
        member.faces.push_back({top(u), top(v), base(u)});
        member.faces.push_back({base(u), top(v), base(v)});
    }
}

}  // namespace Korva::Util::Mesh
