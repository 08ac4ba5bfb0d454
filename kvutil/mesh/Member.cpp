// A member's frame, and the regions that its shapes give.

#include "kvutil/mesh/Member.h"

#include <algorithm>
#include <map>
#include <optional>

#include "kvutil/mesh/private/Frame.h"
#include "kvutil/mesh/private/Lists.h"
#include "kvutil/mesh/private/Loops.h"
#include "kvutil/mesh/private/MemberRegions.h"
#include "kvutil/mesh/private/Polygons.h"
#include "kvutil/mesh/private/RegionIndex.h"

namespace Korva::Util::Mesh {
namespace {

using ClipperLib::Path;
using ClipperLib::Paths;

/// The edges of a shape that is not a set of points.
std::vector<MeshRegion::Polyline> ShapeEdges(const Member& member, const Shape2D& shape) {
    // An open shape of n points gives n - 1 edges. Any other gives n, the last running back to the
    // first point. The limit is written as `k + 1 < size` because `size - 1` would wrap round for
    // a shape without points.
    const bool open = shape.type == Shape2D::kLine || shape.type == Shape2D::kPolyline;
    std::vector<MeshRegion::Polyline> edges;
    for (std::size_t k = 0; k + (open ? 1 : 0) < shape.points.size(); ++k) {
        const Vertex_2D& from = shape.points[k];
        const Vertex_2D& to = Next(shape.points, k);
        // Repeated points would give an edge of no length, so such a pair is passed over. The test
        // is on the grid position alone, and a difference in mesh size does not keep the edge.
        if (from.position != to.position) edges.push_back({Sized(member, from), Sized(member, to)});
    }
    return edges;
}

/// What `Member::MeshSize` finds at each place: the first shape point there, else the first region
/// vertex. For many points, one pass over all of them beats a search for each.
class MeshSizes {
public:
    explicit MeshSizes(const Member& member) {
        // Shapes go in before regions because the first entry at a place wins. The other order
        // would let a region vertex override the shape point that `Member::MeshSize` prefers.
        for (const Shape2D& shape : member.shapes) {
            Add(shape.points);
        }
        for (const MeshRegion& region : member.regions) {
            Add(region.vertices);
        }
    }

    /// As `Member::MeshSize`.
    void Look(const IntPoint& point, double& size) const {
        const auto found = m_first.find({point.X, point.Y});
        // Nothing found, or a size of 0, leaves the caller's value as it was, so `size` must hold
        // the default beforehand.
        if (found != m_first.end() && found->second != 0) size = found->second;
    }

private:
    void Add(const std::vector<Vertex_2D>& points) {
        for (const Vertex_2D& point : points) {
            // `try_emplace` keeps the entry already there. A first point of size 0 is kept too and
            // hides later points at the same place: sizes 0 and then 5 at one position give the
            // default, not 5.
            m_first.try_emplace({point.position.X, point.position.Y}, point.meshSize);
        }
    }

    std::map<std::pair<long long, long long>, double> m_first;
};

// Makes one region of an outline and its holes, giving each vertex its mesh size, then puts the
// shapes' points back into it. Empty when `RegionOfLoops` gives no region.
std::optional<MeshRegion> BuildRegion(const Member& member, Paths loops) {
    constexpr std::size_t kFewPoints = 64;

    std::size_t points = 0;
    for (const Path& loop : loops) {
        points += loop.size();
    }
    std::optional<MeshSizes> sizes;
    // The map costs a pass over all shapes and regions, so it is built only above the limit: 64
    // loop points are still searched one by one, 65 use the map. Both ways must give the same
    // sizes.
    if (points > kFewPoints) sizes.emplace(member);
    std::optional<MeshRegion> region =
        RegionOfLoops(member, std::move(loops), [&](const IntPoint& point) {
            double size = member.meshSize;
            if (sizes) {
                sizes->Look(point, size);
            } else {
                member.MeshSize(point, size);
            }
            return size;
        });
    if (!region) return region;

    // Clipper drops points in the middle of a straight edge.
    const IndexedRegion indexed(*region);
    // The points of all shapes are offered, whatever the type, since the loops no longer tell
    // which shape a dropped point came from.
    for (const Shape2D& shape : member.shapes) {
        for (const Vertex_2D& point : shape.points) {
            region->InsertVertex(point);
        }
    }
    return region;
}

}  // namespace

Vertex_3D Member::to3D(const Vertex_2D& v) const {
    return {Frame::Of(*this).ToModel(v.position), v.meshSize};
}

std::vector<Vertex_3D> Member::to3D(const std::vector<Vertex_2D>& polyline) const {
    return Map(polyline, [this](const Vertex_2D& v) { return to3D(v); });
}

std::vector<std::vector<Vertex_3D>> Member::to3D(
    const std::vector<std::vector<Vertex_2D>>& polylines) const {
    return Map(polylines, [this](const auto& polyline) { return to3D(polyline); });
}

IntPoint Member::to2D(Vec3<double> p, long long* distance) const {
    const Frame frame = Frame::Of(*this);
    if (distance) *distance = frame.GridOffset(p);
    return frame.ToPlane(p);
}

// The member's mesh size is an upper bound: with 0.5 on the member, a vertex of 2 becomes 0.5 and
// one of 0.1 stays. `to3D` applies no such bound, so a round trip can lower a size.
Vertex_2D Member::to2D(Vertex_3D v, long long* distance) const {
    return {to2D(v.position, distance), v.meshSize < meshSize ? v.meshSize : meshSize};
}

// Slides the point along `direction` onto the plane. The length and sign of `direction` cancel
// out: for a point 6 above the plane and a direction of -2 along `axis3`, 6 / -2 times the
// direction is +6 along `axis3`, which is taken off. `direction` must not be parallel to the
// plane, as the divisor would be 0.
Vertex_2D Member::to2D(Vertex_3D v, Vec3<double> direction) const {
    v.position -= OffsetFromPoint(v.position) / Dot(direction, axis3) * direction;
    return to2D(v);
}

std::vector<Vertex_2D> Member::to2D(const std::vector<Vertex_3D>& polyline) const {
    return Map(polyline, [this](const Vertex_3D& v) { return to2D(v); });
}

std::vector<std::vector<Vertex_2D>> Member::to2D(
    const std::vector<std::vector<Vertex_3D>>& polylines) const {
    return Map(polylines, [this](const auto& polyline) { return to2D(polyline); });
}

double Member::OffsetFromPoint(const Vec3<double>& p) const {
    return Frame::Of(*this).Offset(p);
}

// Goes by way of model space, as each member has its own frame. Sizes are then bounded by the
// target's mesh size, and the distance of a point from the target's plane is not reported.
std::vector<std::vector<Vertex_2D>> Member::ProjectToMember(
    const std::vector<std::vector<Vertex_2D>>& polylines, const Member& target) const {
    return target.to2D(to3D(polylines));
}

// `size` is changed only if the first match has a size other than 0. That match ends the search
// even when its size is 0, so a later point at the same position is not consulted.
void Member::MeshSize(IntPoint p, double& size) const {
    const auto lookUp = [&](const std::vector<Vertex_2D>& points) {
        const auto found = std::find_if(points.begin(), points.end(),
                                        [&](const Vertex_2D& v) { return v.position == p; });
        if (found == points.end()) return false;
        if (found->meshSize != 0) size = found->meshSize;
        return true;
    };
    for (const Shape2D& shape : shapes) {
        if (lookUp(shape.points)) return;
    }
    for (const MeshRegion& region : regions) {
        if (lookUp(region.vertices)) return;
    }
}

std::vector<MeshRegion> Member::MeshRegionsFromPolyTree(const ClipperLib::PolyTree& tree) const {
    std::vector<MeshRegion> result;
    for (const ClipperLib::PolyNode* node : tree.Childs) {
        Append(result, MeshRegionsFromPolyNode(node));
    }
    return result;
}

// Expects the node of an outer contour. Its children are holes, and their children are islands,
// which are outer contours again and so are handled by recursion. Islands come before the region
// that surrounds them in the result.
std::vector<MeshRegion> Member::MeshRegionsFromPolyNode(const ClipperLib::PolyNode* node) const {
    // A contour that touches itself falls into several outlines, or closes round a hole.
    Paths outlines;
    Paths holes;
    for (Path& loop : Oriented(node->Contour, ClipperLib::pftEvenOdd)) {
        (ClipperLib::Orientation(loop) ? outlines : holes).push_back(std::move(loop));
    }

    std::vector<MeshRegion> result;
    for (const ClipperLib::PolyNode* hole : node->Childs) {
        holes.push_back(hole->Contour);
        for (const ClipperLib::PolyNode* island : hole->Childs) {
            Append(result, MeshRegionsFromPolyNode(island));
        }
    }
    for (const Path& outline : outlines) {
        Paths loops{outline};
        // A single outline takes all the holes without a test. Only when the contour fell apart
        // must each hole be matched to an outline that encloses it.
        std::copy_if(holes.begin(), holes.end(), std::back_inserter(loops), [&](const Path& hole) {
            return outlines.size() == 1 || Encloses(outline, hole);
        });
        if (auto region = BuildRegion(*this, std::move(loops)))
            result.push_back(std::move(*region));
    }
    return result;
}

// The areas must come first: they replace `regions`, and the other two steps only add to the
// regions they find.
void Member::SimplifyGeometry2D() {
    SimplifyAreas();
    SimplifyLines();
    SimplifyPoints();
}

void Member::SimplifyAreas() {
    Paths solids;
    Paths holes;
    // Solids and holes are gathered in full before the difference is taken, so a hole cuts a solid
    // that is listed after it too.
    for (const Shape2D& shape : shapes) {
        if (shape.type != Shape2D::kSolid && shape.type != Shape2D::kHole) continue;
        Append(shape.type == Shape2D::kSolid ? solids : holes,
               Oriented(Positions(shape.points), ClipperLib::pftEvenOdd));
    }
    regions = RegionsOfDifference(*this, std::move(solids), std::move(holes));

    // Summed before segments and points are added, so it is the area of the regions as the
    // difference left them.
    originalArea = 0;
    for (const MeshRegion& region : regions) {
        originalArea += region.Area();
    }

    for (const Shape2D& shape : shapes) {
        if (shape.type != Shape2D::kPoints) {
            AddSegments(ShapeEdges(*this, shape));
            continue;
        }
        for (MeshRegion& region : regions) {
            for (const Vertex_2D& point : shape.points) {
                region.AddVertex(Sized(*this, point), true);
            }
        }
    }
}

void Member::SimplifyLines() {
    for (const Shape2D& shape : shapes) {
        if (shape.type == Shape2D::kLine) AddSegments(ShapeEdges(*this, shape));
    }
}

void Member::SimplifyPoints() {
    for (const Shape2D& shape : shapes) {
        if (shape.type != Shape2D::kPoints) continue;
        for (const Vertex_2D& point : shape.points) {
            AddFreePoint(Sized(*this, point));
        }
    }
}

// One entry for each region, in the order of `regions`, so entry i belongs to `regions[i]`.
// Without regions the result is empty.
std::vector<std::vector<std::array<int, 2>>> Member::AddSegment(
    const std::vector<Vertex_2D>& polyline) {
    std::vector<std::vector<std::array<int, 2>>> pairs;
    for (MeshRegion& region : regions) {
        pairs.push_back(region.AddSegment(polyline));
    }
    return pairs;
}

void Member::AddSegments(const std::vector<std::vector<Vertex_2D>>& polylines) {
    for (const std::vector<Vertex_2D>& polyline : polylines) {
        AddSegment(polyline);
    }
}

// Every region is offered the vertex, even after one has taken it, and the highest status is
// returned. It is -1 when there are no regions.
int Member::AddFreePoint(const Vertex_2D& vertex) {
    int status = -1;
    for (MeshRegion& region : regions) {
        status = std::max(status, region.AddFreePoint(vertex));
    }
    return status;
}

// Lists the regions one after another. One with two voids, three segments and some free points
// gives 1 + 2 + 3 + 1 = 7 entries.
std::vector<MeshEdge> Member::Edges() const {
    std::vector<MeshEdge> edges;
    for (const MeshRegion& region : regions) {
        edges.push_back({.type = MeshEdge::kOutline, .vertices = region.outline});
        for (const std::vector<int>& loop : region.voids) {
            edges.push_back({.type = MeshEdge::kVoid, .vertices = loop});
        }
        for (const auto& [a, b] : region.segments) {
            edges.push_back({.type = MeshEdge::kSegment, .open = 1, .vertices = {a, b}});
        }
        // All free points of a region share one entry, which is left out when there are none.
        if (!region.freePoints.empty()) {
            edges.push_back(
                {.type = MeshEdge::kFreePoints, .open = 1, .vertices = region.freePoints});
        }
    }
    return edges;
}

}  // namespace Korva::Util::Mesh
