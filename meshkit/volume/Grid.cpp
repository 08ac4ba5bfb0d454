#include "meshkit/volume/Grid.h"

#include <map>

#include "meshkit/volume/Cells.h"
#include "meshkit/volume/Frame.h"
#include "meshkit/volume/Surface.h"

namespace Korva::MeshKit::Volume {
namespace {

/// A grid that is bent further, such as a cube blown up into a ball, is worse than a core.
constexpr double kLeastJacobian = 0.4;

using GridNodes = std::map<GridIndex, NodeIndex>;

GridIndex StepAlong(const GridIndex& from, const Vec& edge) {
    const std::array lengths{std::abs(edge.x), std::abs(edge.y), std::abs(edge.z)};
    const auto axis = static_cast<std::size_t>(std::max_element(lengths.begin(), lengths.end()) -
                                               lengths.begin());
    return Shifted(from, axis, edge[axis] > 0 ? 1 : -1);
}

/// The place of each node, taking every edge for one step along the nearest axis. Empty when
/// the steps disagree or the surface is in several pieces.
std::vector<std::optional<GridIndex>> NumberNodes(const Nodes& local, const Faces& faces) {
    const auto patches = FindPatches(FindAdjacency(faces), [](auto...) { return true; });
    if (patches.size() != 1) return {};

    std::vector<std::optional<GridIndex>> places(local.size());
    places[faces[0][0]] = GridIndex{};
    for (const FaceIndex f : patches.front()) {
        const Face& face = faces[f];
        std::size_t known = 0;
        while (!places[face[known]])
            ++known;
        for (std::size_t k = known; k < known + 4; ++k) {
            const NodeIndex from = Corner(face, k), to = Corner(face, k + 1);
            const GridIndex place = StepAlong(*places[from], local[to] - local[from]);
            if (places[to].value_or(place) != place) return {};
            places[to] = place;
        }
    }
    return places;
}

/// The lowest corners of the faces across the last axis, sorted: each two in turn are the ends of
/// a column of cells. Empty when a face is not a square of the grid.
std::vector<GridIndex> ColumnEnds(const Faces& faces,
                                  const std::vector<std::optional<GridIndex>>& places) {
    std::vector<GridIndex> ends;
    for (const Face& face : faces) {
        const GridIndex &a = *places[face[0]], &c = *places[face[2]];
        if (a == c || places[face[1]] == places[face[3]]) return {};
        if (a[2] == c[2]) ends.push_back({std::min(a[0], c[0]), std::min(a[1], c[1]), a[2]});
    }
    std::sort(ends.begin(), ends.end());
    return ends;
}

/// Takes each coordinate from the surface nodes that share its index, where the two grid lines
/// across it end. That keeps any grading.
Vec Interpolate(const GridIndex& place, const std::array<GridNodes, 3>& lines, const Nodes& local) {
    Vec sums, weights;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const std::size_t u = (axis + 1) % 3, v = (axis + 2) % 3;
        const auto after = lines[axis].upper_bound({place[u], place[v], place[axis]});
        if (after == lines[axis].begin() || after == lines[axis].end()) continue;
        for (const auto& end : {std::prev(after), after}) {
            const double weight = 1.0 / std::max(1, std::abs(end->first[2] - place[axis]));
            for (const std::size_t across : {u, v}) {
                sums[across] += weight * local[end->second][across];
                weights[across] += weight;
            }
        }
    }
    return {sums.x / weights.x, sums.y / weights.y, sums.z / weights.z};
}

}  // namespace

std::optional<Filling> FillWithGrid(const Nodes& nodes, const Faces& faces) {
    if (!std::all_of(faces.begin(), faces.end(), IsQuad)) return std::nullopt;
    const Frame frame{FitFrame(nodes, faces).axes};
    const Nodes local = frame.ToLocal(nodes);
    const auto places = NumberNodes(local, faces);
    if (places.empty()) return std::nullopt;

    // The surface nodes, sorted along the grid lines of each axis.
    std::array<GridNodes, 3> lines;
    for (const NodeIndex node : UsedNodes(faces)) {
        const GridIndex& p = *places[node];
        for (std::size_t axis = 0; axis < 3; ++axis) {
            const GridIndex key{p[(axis + 1) % 3], p[(axis + 2) % 3], p[axis]};
            if (!lines[axis].emplace(key, node).second) return std::nullopt;
        }
    }
    const std::vector<GridIndex> ends = ColumnEnds(faces, places);
    if (ends.empty() || ends.size() % 2 == 1) return std::nullopt;
    std::size_t count = 0;
    for (std::size_t i = 0; i < ends.size(); i += 2) {
        count += static_cast<std::size_t>(ends[i + 1][2] - ends[i][2]);
    }
    if (count > kMaxElements) throw TooManyElements();

    Filling filling{nodes};
    GridNodes gridNodes = lines[2];
    const auto nodeAt = [&](const GridIndex& place) {
        const auto [entry, isNew] = gridNodes.try_emplace(place);
        if (isNew) {
            entry->second =
                AddNode(filling.nodes, frame.ToGlobal(Interpolate(place, lines, local)));
        }
        return entry->second;
    };
    for (std::size_t i = 0; i < ends.size(); i += 2) {
        for (GridIndex cell = ends[i]; cell[2] < ends[i + 1][2]; ++cell[2]) {
            const Solid& solid = filling.solids.emplace_back(GridCell(cell, nodeAt));
            if (ScaledJacobian(filling.nodes, solid) < kLeastJacobian) return std::nullopt;
        }
    }
    return filling;
}

}  // namespace Korva::MeshKit::Volume
