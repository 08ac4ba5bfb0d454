/*
 * Brings polygons to common vertices before Clipper combines them, and answers questions of where
 * points and loops lie. CombinePolygons and JoinTouchingLoops each build a Snapper for all their
 * loops, merge the vertices of every loop and only then split the edges, because an edge can be
 * led only through vertices that are already filed. Merging files new vertices in a hash map of
 * cells; splitting just reads them. Both search through VisitStrip, which looks in the cells near
 * a segment or, where that costs more, at all vertices.
 */
#include "kvutil/mesh/private/Polygons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <map>
#include <unordered_map>

#include <boost/container_hash/hash.hpp>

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
/// all. Vertices are filed in square cells, so that a search looks only near the place searched.
class Snapper {
public:
    /// The cells are about as large as the polygons' vertices are apart, and not too small for
    /// the tolerance.
    Snapper(long long toleranceSquared, std::initializer_list<const Paths*> polygons)
        : m_toleranceSquared(toleranceSquared),
          m_tolerance(std::sqrt(static_cast<double>(toleranceSquared))) {
        double low[2] = {HUGE_VAL, HUGE_VAL};
        double high[2] = {-HUGE_VAL, -HUGE_VAL};
        double count = 0;
        for (const Paths* paths : polygons) {
            for (const Path& path : *paths) {
                for (const IntPoint& point : path) {
                    const double at[2] = {static_cast<double>(point.X),
                                          static_cast<double>(point.Y)};
                    for (int axis = 0; axis < 2; ++axis) {
                        low[axis] = std::min(low[axis], at[axis]);
                        high[axis] = std::max(high[axis], at[axis]);
                    }
                    ++count;
                }
            }
        }
        // Without points the bounds are still infinite, and so would be the area and the cell.
        const double area = count > 0 ? (high[0] - low[0]) * (high[1] - low[1]) : 0;
        // 100 points over 1000 by 1000 with a tolerance of 5 give max(20, 100, 1) = 100. The 1
        // keeps the cell above zero when all points coincide and the tolerance is zero.
        m_cell = std::max(
            {kCellsPerTolerance * m_tolerance, std::sqrt(area / std::max(count, 1.0)), 1.0});
    }

    void MergeVertices(Paths& polygons) {
        for (Path& polygon : polygons) {
            for (IntPoint& point : polygon) {
                point = Merge(point);
            }
        }
    }

    /// Leads each edge through the vertices that lie on it.
    void SplitEdges(Paths& polygons) const {
        // Edges are read from the old polygon while the new one grows, so inserted vertices do not
        // start further splits. The last edge leads back to the first corner.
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
    struct Entry {
        IntPoint point;
        std::size_t order;
    };
    using Cell = std::array<long long, 2>;

    static constexpr double kCellsPerTolerance = 4;

    long long CellOf(double coordinate) const {
        return static_cast<long long>(std::floor(coordinate / m_cell));
    }

    /// Visits, in the order of their x and then of their filing, the vertices that lie between
    /// `a` and `b` in x, give or take the tolerance, among them all those near the segment.
    template <class Visitor>
    void VisitStrip(const IntPoint& a, const IntPoint& b, Visitor visit) const {
        // On either route a vertex may be far from the segment in y, so visitors test the distance
        // themselves.
        const double left = static_cast<double>(std::min(a.X, b.X)) - m_tolerance;
        const double right = static_cast<double>(std::max(a.X, b.X)) + m_tolerance;
        m_found.clear();
        const auto take = [&](const Entry& entry) {
            const auto x = static_cast<double>(entry.point.X);
            if (x >= left && x <= right) m_found.push_back(&entry);
        };
        if (!VisitCellsNear(a, b, take)) {
            for (const auto& [cell, entries] : m_cells) {
                std::for_each(entries.begin(), entries.end(), take);
            }
        }
        // Sorting makes the outcome independent of the order of the hash map and of which route
        // found the vertices.
        std::sort(m_found.begin(), m_found.end(), [](const Entry* p, const Entry* q) {
            const auto px = static_cast<double>(p->point.X);
            const auto qx = static_cast<double>(q->point.X);
            return px < qx || (px == qx && p->order < q->order);
        });
        for (const Entry* entry : m_found) {
            visit(entry->point);
        }
    }

    /// The cells that any point within twice the tolerance of the segment lies in, row by row.
    /// False, having visited none, when they are more than the vertices.
    template <class Take>
    bool VisitCellsNear(const IntPoint& a, const IntPoint& b, Take take) const {
        const double margin = 2 * m_tolerance + 1;
        const double ax = static_cast<double>(a.X), ay = static_cast<double>(a.Y);
        const double bx = static_cast<double>(b.X), by = static_cast<double>(b.Y);
        const long long firstRow = CellOf(std::min(ay, by) - margin);
        const long long lastRow = CellOf(std::max(ay, by) + margin);
        const double width = std::abs(bx - ax) + 2 * margin;
        // An upper estimate, as it charges each row for the whole width. With cells of 100 and a
        // tolerance of 5, a level edge of 1000 inside one row gives 1022 / 100 + 2 = 12.22, so 12
        // vertices are all scanned and 13 are looked up by cell.
        const double cells = static_cast<double>(lastRow - firstRow + 1) * (width / m_cell + 2);
        if (!(cells <= static_cast<double>(m_count))) return false;
        for (long long row = firstRow; row <= lastRow; ++row) {
            // Where the segment runs within the margin of the row.
            double from = 0;
            double to = 1;
            if (ay != by) {
                // For cells of 100, a margin of 11 and an edge from (0, 0) to (1000, 1000), row 2
                // gives 0.189 to 0.311. With the margin, x runs from 178 to 322, so only columns 1
                // to 3 are searched.
                const double low = (static_cast<double>(row) * m_cell - margin - ay) / (by - ay);
                const double high =
                    (static_cast<double>(row + 1) * m_cell + margin - ay) / (by - ay);
                from = std::clamp(std::min(low, high), 0.0, 1.0);
                to = std::clamp(std::max(low, high), 0.0, 1.0);
            }
            const double x0 = ax + from * (bx - ax);
            const double x1 = ax + to * (bx - ax);
            for (long long column = CellOf(std::min(x0, x1) - margin);
                 column <= CellOf(std::max(x0, x1) + margin); ++column) {
                const auto found = m_cells.find({column, row});
                if (found == m_cells.end()) continue;
                std::for_each(found->second.begin(), found->second.end(), take);
            }
        }
        return true;
    }

    IntPoint Merge(const IntPoint& point) {
        const IntPoint* match = nullptr;
        VisitStrip(point, point, [&](const IntPoint& vertex) {
            // The bound is inclusive, so equal points merge even at zero tolerance. Of several
            // matches the one visited last wins, which has the greatest x.
            if (DistanceSquared(vertex, point) <= static_cast<double>(m_toleranceSquared)) {
                match = &vertex;
            }
        });
        // The match points into a cell's list, so it is copied out before anything more is filed
        // there.
        if (match) return *match;
        const Cell cell{CellOf(static_cast<double>(point.X)), CellOf(static_cast<double>(point.Y))};
        m_cells[cell].push_back({point, m_count++});
        return point;
    }

    Path VerticesBetween(const IntPoint& a, const IntPoint& b) const {
        // Keyed by the place along the edge, so that the vertices come out in order from a to b.
        // Of two at the same place, only the first visited is kept.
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
    double m_cell = 1;
    std::size_t m_count = 0;
    std::unordered_map<Cell, std::vector<Entry>, boost::hash<Cell>> m_cells;
    // Scratch list shared by all searches, to save allocations. A visitor must not start another
    // search, nor may two threads search one Snapper at once, though the methods are const.
    mutable std::vector<const Entry*> m_found;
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
    // One Snapper serves both sets. The subject is merged first, so corners of the clip move onto
    // those of the subject.
    Snapper snapper(toleranceSquared, {&subject, &clip});
    snapper.MergeVertices(subject);
    snapper.MergeVertices(clip);
    snapper.SplitEdges(subject);
    snapper.SplitEdges(clip);

    ClipperLib::Clipper clipper(ClipperLib::ioStrictlySimple);
    clipper.AddPaths(subject, ClipperLib::ptSubject, true);
    clipper.AddPaths(clip, ClipperLib::ptClip, true);
    // By the non-zero rule, overlapping outlines count 2 and stay filled, while a clockwise hole
    // brings the 1 of its outline to 0.
    clipper.Execute(operation, result, ClipperLib::pftNonZero);
}

void JoinTouchingLoops(Paths& loops, long long toleranceSquared) {
    Snapper snapper(toleranceSquared, {&loops});
    snapper.MergeVertices(loops);
    snapper.SplitEdges(loops);
}

Paths ClipLines(const Paths& lines, const Paths& boundary) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(lines, ClipperLib::ptSubject, false);
    clipper.AddPaths(boundary, ClipperLib::ptClip, true);
    // Clipper takes open paths only as subject, and returns them only in a PolyTree.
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
        // Points on the boundary decide nothing. Since the loops do not cross, the first point off
        // it speaks for all.
        if (side != kOnBoundary) return side != 0;
    }
    // Reached when each point lies on the boundary, as for two equal loops, and also for an empty
    // inner loop.
    return true;
}

// The comparison is strict. An empty polygon is near nothing, and a single vertex counts as an
// edge of no length.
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
