#include "kvutil/mesh/private/Polygons.h"

#include <algorithm>
#include <map>

#include "kvutil/mesh/private/Grid.h"
#include "kvutil/mesh/private/Lists.h"
#include "kvutil/mesh/private/Loops.h"
#include "kvutil/mesh/private/Proximity.h"
#include "kvutil/mesh/private/SegmentOverlap.h"

namespace Korva::Util::Mesh {
namespace {

using ClipperLib::Path;
using ClipperLib::Paths;

/// Gives polygons a common set of vertices, in which the first of any that are close stands for
/// all.
class Snapper {
public:
    explicit Snapper(long long toleranceSquared)
        : m_toleranceSquared(toleranceSquared),
          m_tolerance(std::sqrt(static_cast<double>(toleranceSquared))) {}

    void MergeVertices(Paths& polygons) {
        for (Path& polygon : polygons) {
            for (IntPoint& point : polygon) {
                point = Merge(point);
            }
        }
    }

    /// Leads each edge through the vertices that lie on it.
    void SplitEdges(Paths& polygons) const {
        for (Path& polygon : polygons) {
            Path split;
            for (std::size_t k = 0; k < polygon.size(); ++k) {
                split.push_back(polygon[k]);
                Append(split, VerticesBetween(polygon[k], Next(polygon, k)));
            }
            polygon = std::move(split);
        }
    }

private:
    /// Visits the vertices that lie between `a` and `b` in x, give or take the tolerance.
    template <class Visitor>
    void VisitStrip(const IntPoint& a, const IntPoint& b, Visitor visit) const {
        const double left = static_cast<double>(std::min(a.X, b.X)) - m_tolerance;
        const double right = static_cast<double>(std::max(a.X, b.X)) + m_tolerance;
        for (auto i = m_byX.lower_bound(left); i != m_byX.end() && i->first <= right; ++i) {
            visit(i->second);
        }
    }

    IntPoint Merge(const IntPoint& point) {
        const IntPoint* match = nullptr;
        VisitStrip(point, point, [&](const IntPoint& vertex) {
            if (DistanceSquared(vertex, point) <= static_cast<double>(m_toleranceSquared)) {
                match = &vertex;
            }
        });
        return match ? *match : m_byX.emplace(static_cast<double>(point.X), point)->second;
    }

    Path VerticesBetween(const IntPoint& a, const IntPoint& b) const {
        std::map<double, IntPoint> found;
        VisitStrip(a, b, [&](const IntPoint& vertex) {
            double t = 0;
            if (PointNearSegment(vertex, a, b, m_toleranceSquared, &t) == Place::Inside) {
                found.emplace(t, vertex);
            }
        });
        return Map(found, [](const auto& entry) { return entry.second; });
    }

    long long m_toleranceSquared;
    double m_tolerance;
    std::multimap<double, IntPoint> m_byX;
};

}  // namespace

Path Positions(const std::vector<Vertex_2D>& polygon) {
    return Map(polygon, [](const Vertex_2D& vertex) { return vertex.position; });
}

Paths Oriented(const Path& polygon, ClipperLib::PolyFillType fill) {
    Paths loops;
    ClipperLib::SimplifyPolygon(polygon, loops, fill);
    return loops;
}

void CombinePolygons(ClipperLib::ClipType operation, Paths subject, Paths clip,
                     long long toleranceSquared, ClipperLib::PolyTree& result) {
    Snapper snapper(toleranceSquared);
    snapper.MergeVertices(subject);
    snapper.MergeVertices(clip);
    snapper.SplitEdges(subject);
    snapper.SplitEdges(clip);

    ClipperLib::Clipper clipper(ClipperLib::ioStrictlySimple);
    clipper.AddPaths(subject, ClipperLib::ptSubject, true);
    clipper.AddPaths(clip, ClipperLib::ptClip, true);
    clipper.Execute(operation, result, ClipperLib::pftNonZero);
}

void JoinTouchingLoops(Paths& loops, long long toleranceSquared) {
    Snapper snapper(toleranceSquared);
    snapper.MergeVertices(loops);
    snapper.SplitEdges(loops);
}

Paths ClipLines(const Paths& lines, const Paths& boundary) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(lines, ClipperLib::ptSubject, false);
    clipper.AddPaths(boundary, ClipperLib::ptClip, true);
    ClipperLib::PolyTree tree;
    clipper.Execute(ClipperLib::ctIntersection, tree, ClipperLib::pftEvenOdd);

    Paths pieces;
    ClipperLib::OpenPathsFromPolyTree(tree, pieces);
    return pieces;
}

bool Encloses(const Path& outer, const Path& inner) {
    constexpr int kOnBoundary = -1;
    for (const IntPoint& point : inner) {
        const int side = ClipperLib::PointInPolygon(point, outer);
        if (side != kOnBoundary) return side != 0;
    }
    return true;
}

bool NearBoundary(IntPoint point, const std::vector<Vertex_2D>& polygon, double distance) {
    for (std::size_t k = 0; k < polygon.size(); ++k) {
        if (DistanceToSegment(ToVec2(point), ToVec2(polygon[k].position),
                              ToVec2(Next(polygon, k).position)) < distance) {
            return true;
        }
    }
    return false;
}

}  // namespace Korva::Util::Mesh
