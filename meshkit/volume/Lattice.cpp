#include "meshkit/volume/Lattice.h"

#include <functional>
#include <map>
#include <utility>

#include "meshkit/volume/Cells.h"
#include "meshkit/volume/FaceSearch.h"
#include "meshkit/volume/Frame.h"

namespace Korva::MeshKit::Volume {
namespace {

/// The bricks shrink step by step until the core holds this share of the volume, but not to less
/// than a part of the typical face.
constexpr double kWantedShare = 0.52;
constexpr double kShrink = 0.88;
constexpr double kLeastSpacingInFaces = 0.59;
constexpr double kLeastSpacing = 0.33;

/// A solid body this many faces across every way gets its share with any bricks down to the least.
/// One that tapers, such as a pyramid, needs them.
constexpr double kThickExtent = 9;

/// In spacings: how far a brick's corners stay from the surface, and all the rest of it.
constexpr double kCornerClearance = 0.55;
constexpr double kSideClearance = 0.3;

/// A flat side gets a plane of the lattice if it has this share of the surface, and lies this many
/// spacings from the planes of larger sides.
constexpr double kLeastSideShare = 0.005;
constexpr double kLeastSideDistance = 0.75;

/// A needle, longer than this many bricks for each of its faces, gets no core.
constexpr double kMostPlanesPerFace = 10;

/// Where the body's bounds and its flat sides across `axis` lie, the largest first.
std::vector<double> FindSides(const Nodes& nodes, const Faces& faces, std::size_t axis) {
    constexpr double kResolution = 0.05;
    std::map<double, std::pair<double, double>> levels;  // area, and area times level
    double total = 0;
    for (const Face& face : faces) {
        const Vec normal = AreaVector(nodes, face);
        const double area = Norm(normal);
        total += area;
        if (std::abs(normal[axis]) <= kParallelCosine * area) continue;
        const double level = Centre(nodes, face)[axis];
        auto& sums = levels[std::round(level / kResolution)];
        sums = {sums.first + area, sums.second + area * level};
    }
    std::vector<std::pair<double, double>> large;
    for (const auto& [key, sums] : levels) {
        if (sums.first >= kLeastSideShare * total) large.push_back(sums);
    }
    std::sort(large.begin(), large.end(), std::greater());

    std::vector<double> sides;
    for (const auto& [area, moment] : large) {
        sides.push_back(moment / area);
    }
    const Box bounds = Bounds(nodes, faces);
    sides.insert(sides.end(), {bounds.low[axis], bounds.high[axis]});
    return sides;
}

/// Planes through the sides and evenly between them, so that the gap under a side is one brick.
std::vector<double> PlacePlanes(const std::vector<double>& sides, double spacing) {
    std::vector<double> anchors;
    for (const double side : sides) {
        const auto isNear = [&](double other) {
            return std::abs(other - side) < kLeastSideDistance * spacing;
        };
        if (std::none_of(anchors.begin(), anchors.end(), isNear)) anchors.push_back(side);
    }
    std::sort(anchors.begin(), anchors.end());

    std::vector<double> planes{anchors.front()};
    for (std::size_t i = 1; i < anchors.size(); ++i) {
        const double length = anchors[i] - anchors[i - 1];
        const double count = std::round(length / spacing);
        for (int k = 1; k <= count; ++k) {
            planes.push_back(anchors[i - 1] + length * k / count);
        }
    }
    return planes;
}

/// The geometric mean: below 1 where many faces are small.
double TypicalFaceSize(const Nodes& nodes, const Faces& faces) {
    double sum = 0;
    for (const Face& face : faces) {
        sum += std::log(FaceSize(nodes, face));
    }
    return std::exp(sum / static_cast<double>(faces.size()));
}

/// As opposed to a thin body, or a shell or ring that is only wide.
bool IsThick(const Nodes& nodes, const Faces& faces, const FaceSearch& surface) {
    const Box bounds = Bounds(nodes, faces);
    const Vec size = bounds.high - bounds.low;
    Vec sum;
    for (const Face& face : faces) {
        sum += Centre(nodes, face);
    }
    return std::min({size.x, size.y, size.z}) >= kThickExtent &&
           surface.Encloses(sum / static_cast<double>(faces.size()));
}

class Lattice {
public:
    Lattice(const Nodes& nodes, const Body& body, const FaceSearch& surface, double spacing)
        : m_spacing(spacing) {
        GridIndex end{};
        for (std::size_t axis = 0; axis < 3; ++axis) {
            m_planes[axis] = PlacePlanes(FindSides(nodes, body.faces, axis), spacing);
            end[axis] = static_cast<int>(m_planes[axis].size()) - 1;
        }
        Nodes innerNodes;
        for (const NodeIndex node : body.innerNodes) {
            innerNodes.push_back(nodes[node]);
        }
        if (std::min({end[0], end[1], end[2]}) > 0) Collect({}, end, surface, innerNodes);
        std::sort(m_cells.begin(), m_cells.end());
    }

    double Volume() const {
        double volume = 0;
        for (const GridIndex& cell : m_cells) {
            const Vec size = Position({cell[0] + 1, cell[1] + 1, cell[2] + 1}) - Position(cell);
            volume += size.x * size.y * size.z;
        }
        return volume;
    }

    /// Adds the bricks, and their outer faces to the gap.
    void AddTo(Filling& filling) const {
        std::map<GridIndex, NodeIndex> gridNodes;
        const auto nodeAt = [&](const GridIndex& place) {
            const auto [entry, isNew] = gridNodes.try_emplace(place);
            if (isNew) entry->second = AddNode(filling.nodes, Position(place));
            return entry->second;
        };
        for (const GridIndex& cell : m_cells) {
            filling.solids.push_back(GridCell(cell, nodeAt));
            for (std::size_t axis = 0; axis < 3; ++axis) {
                const GridIndex next = Shifted(cell, axis, 1);
                if (!Has(next)) filling.gap.push_back(GridSquare(next, axis, nodeAt));
                if (!Has(Shifted(cell, axis, -1))) {
                    filling.gap.push_back(Reversed(GridSquare(cell, axis, nodeAt)));
                }
            }
        }
    }

private:
    Vec Position(const GridIndex& place) const {
        const auto plane = [&](std::size_t axis) {
            return m_planes[axis][static_cast<std::size_t>(place[axis])];
        };
        return {plane(0), plane(1), plane(2)};
    }

    bool Has(const GridIndex& cell) const {
        return std::binary_search(m_cells.begin(), m_cells.end(), cell);
    }

    bool IsBrickClear(const Box& brick, const FaceSearch& surface) const {
        if (surface.Touches(brick.Grown(kSideClearance * m_spacing))) return false;
        for (unsigned corner = 0; corner < 8; ++corner) {
            const Vec position{(corner & 1 ? brick.high : brick.low).x,
                               (corner & 2 ? brick.high : brick.low).y,
                               (corner & 4 ? brick.high : brick.low).z};
            if (surface.Distance(position) < kCornerClearance * m_spacing) return false;
        }
        return true;
    }

    /// Halves the block of cells from `low` to `high` until it is all on one side of the surface.
    void Collect(const GridIndex& low, const GridIndex& high, const FaceSearch& surface,
                 Nodes innerNodes) {
        const Box block{Position(low), Position(high)};
        const Box reach = block.Grown(kCornerClearance * m_spacing);
        std::erase_if(innerNodes, [&](const Vec& node) { return !reach.Contains(node); });

        const GridIndex size{high[0] - low[0], high[1] - low[1], high[2] - low[2]};
        const auto axis =
            static_cast<std::size_t>(std::max_element(size.begin(), size.end()) - size.begin());
        const bool isBrick = size[axis] == 1;
        if (innerNodes.empty() &&
            (!surface.Touches(reach) || (isBrick && IsBrickClear(block, surface)))) {
            if (surface.Encloses(block.Centre())) AddCells(low, high);
        } else if (!isBrick) {
            const int half = size[axis] / 2;
            Collect(low, Shifted(high, axis, half - size[axis]), surface, innerNodes);
            Collect(Shifted(low, axis, half), high, surface, innerNodes);
        }
    }

    void AddCells(const GridIndex& low, const GridIndex& high) {
        for (int i = low[0]; i < high[0]; ++i) {
            for (int j = low[1]; j < high[1]; ++j) {
                for (int k = low[2]; k < high[2]; ++k) {
                    m_cells.push_back({i, j, k});
                }
            }
        }
    }

    double m_spacing;
    std::array<std::vector<double>, 3> m_planes;
    std::vector<GridIndex> m_cells;
};

}  // namespace

Filling FillCore(const Nodes& nodes, const Body& body, double volumeDone) {
    Filling filling{nodes, {}, body.faces};
    const Box bounds = Bounds(nodes, body.faces);
    const double mostPlanes = kMostPlanesPerFace * static_cast<double>(body.faces.size());
    if (!(Norm(bounds.high - bounds.low) < mostPlanes)) return filling;

    const FaceSearch surface(nodes, body.faces);
    const double volume = EnclosedVolume(nodes, body.faces);
    const double leastSpacing =
        IsThick(nodes, body.faces, surface)
            ? kLeastSpacing
            : std::max(kLeastSpacing, kLeastSpacingInFaces * TypicalFaceSize(nodes, body.faces));
    for (double spacing = 1; spacing >= leastSpacing; spacing *= kShrink) {
        if (volume > kMaxElements * spacing * spacing * spacing) throw TooManyElements();
        const Lattice lattice(nodes, body, surface, spacing);
        if (lattice.Volume() + volumeDone >= kWantedShare * (volume + volumeDone)) {
            lattice.AddTo(filling);
            return filling;
        }
    }
    Lattice(nodes, body, surface, 1).AddTo(filling);
    return filling;
}

}  // namespace Korva::MeshKit::Volume
