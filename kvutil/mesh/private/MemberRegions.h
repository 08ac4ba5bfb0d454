#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "kvutil/mesh/Member.h"
#include "kvutil/mesh/private/Grid.h"
#include "kvutil/mesh/private/Lists.h"
#include "kvutil/mesh/private/Loops.h"
#include "kvutil/mesh/private/Polygons.h"
#include "kvutil/mesh/private/RegionIndex.h"

// What several passes ask of a member's regions.

namespace Korva::Util::Mesh {

/// Vertices this near to a rigid footprint, in grid units, lie on it at the least.
inline constexpr double kFootprintDistance = 100;

/// How near to a rigid footprint of `member`, in grid units, a vertex lies on it: the edge of
/// the void may have snapped away from the footprint by up to the tolerance, in any units.
inline double FootprintDistance(const Member& member) {
    return std::max(kFootprintDistance, member.tolerance * kGridScale);
}

inline long long ToleranceSquared(const Member& member) {
    return SaturatedSquare(ToGrid(member.tolerance));
}

inline bool OnArea(const Member& member, const IntPoint& point) {
    return std::any_of(member.regions.begin(), member.regions.end(),
                       [&](const MeshRegion& region) { return region.PointIsOnArea(point); });
}

/// `vertex`, with the member's size if it has none of its own.
inline Vertex_2D Sized(const Member& member, Vertex_2D vertex) {
    if (vertex.meshSize == 0) vertex.meshSize = member.meshSize;
    return vertex;
}

/// The outlines counter-clockwise and the voids clockwise.
inline ClipperLib::Paths OrientedLoops(const std::vector<MeshRegion>& regions) {
    ClipperLib::Paths loops;
    for (const MeshRegion& region : regions) {
        const auto add = [&](const std::vector<int>& loop, bool counterClockwise) {
            ClipperLib::Path& path = loops.emplace_back(region.ClipperPath(loop));
            if (ClipperLib::Orientation(path) != counterClockwise) ClipperLib::ReversePath(path);
        };
        add(region.outline, true);
        for (const std::vector<int>& loop : region.voids) {
            add(loop, false);
        }
    }
    return loops;
}

/// The edges of the outline and the voids, and the segments, each once.
inline std::vector<MeshRegion::IndexPair> GraphEdges(const MeshRegion& region) {
    std::vector<MeshRegion::IndexPair> edges = region.ExternalEdges();
    Append(edges, region.segments);
    return edges;
}

/// A region of `member` from its outline and then its holes; nothing if it is narrower than the
/// tolerance. `sizeAt` gives the size at a corner.
template <class SizeAt>
std::optional<MeshRegion> RegionOfLoops(const Member& member, ClipperLib::Paths loops,
                                        const SizeAt& sizeAt) {
    MeshRegion region(member.meshSize, member.tolerance);
    JoinTouchingLoops(loops, region.toleranceSquared);
    IndexedRegion indexed(region);
    for (const ClipperLib::Path& path : loops) {
        std::vector<int> loop = WithoutSpikes(region.VertexListFromPolygon(
            Map(path, [&](const IntPoint& point) { return Vertex_2D(point, sizeAt(point)); })));
        if (region.outline.empty()) {
            if (loop.empty()) return std::nullopt;
            region.outline = std::move(loop);
            indexed.OutlineReplaced();
        } else if (!loop.empty()) {
            region.voids.push_back(std::move(loop));
            indexed.VoidAdded();
        }
    }
    return region;
}

/// New regions for `member`: what is left of `solids` without `holes`, both oriented loops.
inline std::vector<MeshRegion> RegionsOfDifference(const Member& member, ClipperLib::Paths solids,
                                                   ClipperLib::Paths holes) {
    ClipperLib::PolyTree tree;
    CombinePolygons(ClipperLib::ctDifference, std::move(solids), std::move(holes),
                    ToleranceSquared(member), tree);
    return member.MeshRegionsFromPolyTree(tree);
}

}  // namespace Korva::Util::Mesh
