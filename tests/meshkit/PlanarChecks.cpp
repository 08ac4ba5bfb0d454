/*
 * Decides whether a mesh is valid for its region and measures how good its elements are, with
 * plane points held as complex numbers. FindMeshFault compares the input nodes first and then
 * hands over to a Checker, which runs its tests in a fixed order and stops at the first that
 * fails. Those tests share two lists that CollectSides fills: the directed sides of the elements,
 * and the rim, which holds the sides without a partner in the other direction. Measure works apart
 * from this and takes the elements as they come.
 */
#include "tests/meshkit/PlanarChecks.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace Korva::Testing {
namespace {

using namespace MeshKit;
using Point = std::complex<double>;

Point ToPoint(const Point2& point) {
    return {point[0], point[1]};
}

double Cross(Point a, Point b) {
    return a.real() * b.imag() - a.imag() * b.real();
}

// Projects the point onto the segment and clamps to its ends. From (3, 1) to the segment (0,
// 0)-(2, 0), t is 6 / 4, cut to 1, and the distance is sqrt(2). Equal ends would divide by zero,
// so they are handled first.
double Distance(Point point, Point a, Point b) {
    if (a == b) return std::abs(point - a);
    const double t =
        std::clamp(((point - a) * std::conj(b - a)).real() / std::norm(b - a), 0.0, 1.0);
    return std::sqrt(std::norm(point - a - t * (b - a)));
}

/// Calls `visit` with the nodes before, at and after each corner.
template <class Visit>
void ForEachCorner(const Face& face, Visit visit) {
    const std::size_t count = CornerCount(face);
    for (std::size_t i = 0; i < count; ++i) {
        visit(face[(i + count - 1) % count], face[i], face[(i + 1) % count]);
    }
}

class Checker {
public:
    Checker(const PlanarRegion& region, const PlanarMesh& mesh)
        : m_region(region), m_mesh(mesh), m_edges(RegionEdges(region)) {
        // Rounding grows with the extent of the outline and its distance from the origin, so the
        // slack does too. A 10 by 10 square with a corner at the origin and no tolerance has a
        // reach of about 14.14 and a slack of about 1.1e-7.
        double reach = 0;
        for (const NodeIndex node : region.outline) {
            reach = std::max(
                reach, std::abs(At(node) - At(region.outline[0])) + 1e-4 * std::abs(At(node)));
        }
        m_slack = 8 * std::max(region.tolerance, 1e-9 * reach);
    }

    // The order matters: the cover count needs counter-clockwise elements, and the tests after
    // CollectSides read what it has stored. As it appends to its lists, this may run only once on
    // a Checker.
    std::string FindFault() {
        if (!ElementsAreConvex()) return "an element is not convex and counter-clockwise";
        if (!CollectSides()) return "two elements lie on the same side of an edge";
        if (!RimLiesOnLoops()) return "the mesh has a gap, a fold or a hanging node";
        if (!CoversRegion()) return "the mesh does not cover the region";
        if (!FollowsEdges()) return "an edge is not made of element edges";
        if (!KeepsPoints()) return "an isolated node is not an element corner";
        if (!ListsElementEdges()) return "a listed edge is not an element edge";
        return {};
    }

private:
    Point At(NodeIndex node) const { return ToPoint(m_mesh.nodes.at(node)); }

    int Winding(const Loop& loop, Point point) const {
        int winding = 0;
        for (std::size_t i = 0; i < loop.size(); ++i) {
            winding += Crossing(point, loop[i], loop[(i + 1) % loop.size()]);
        }
        return winding;
    }

    /// +1 or -1 if the edge crosses the ray to the right of the point upwards or downwards.
    int Crossing(Point point, NodeIndex from, NodeIndex to) const {
        const Point a = At(from) - point;
        const Point b = At(to) - point;
        // An end level with the point counts as below it, so a ray through a node shared by two
        // edges is not counted twice. Seen from the origin, the edge from (1, -1) to (1, 1) has a
        // cross product of 2 and gives +1.
        if (a.imag() <= 0 && b.imag() > 0 && Cross(a, b) > 0) return 1;
        return a.imag() > 0 && b.imag() <= 0 && Cross(a, b) < 0 ? -1 : 0;
    }

    // Parity decides, not the sign of the winding, so clockwise loops and loops that cross
    // themselves are handled as well.
    bool IsInRegion(Point point) const {
        return Winding(m_region.outline, point) % 2 != 0 &&
               std::all_of(m_region.voids.begin(), m_region.voids.end(),
                           [&](const Loop& loop) { return Winding(loop, point) % 2 == 0; });
    }

    bool IsOnLoop(Point point) const {
        // The last entries of m_edges are taken to be the region's lines and are left out, as a
        // line does not bound the region.
        return std::any_of(m_edges.begin(), m_edges.end() - m_region.lines.size(), [&](Edge edge) {
            return Distance(point, At(edge[0]), At(edge[1])) <= m_slack;
        });
    }

    bool HasSide(NodeIndex a, NodeIndex b) const {
        return std::binary_search(m_sides.begin(), m_sides.end(), Edge{a, b});
    }

    bool ElementsAreConvex() const {
        bool convex = true;
        for (const Face& face : m_mesh.elements) {
            ForEachCorner(face, [&](NodeIndex before, NodeIndex corner, NodeIndex after) {
                // A straight corner gives 0 and a NaN coordinate compares false, so both fail.
                convex &= Cross(At(after) - At(corner), At(before) - At(corner)) > 0;
            });
        }
        return convex;
    }

    // Triangles 0 1 2 and 0 2 3 pair the sides 2-0 and 0-2, which leaves the other four as the
    // rim. The sort must come first, as HasSide does a binary search.
    bool CollectSides() {
        for (const Face& face : m_mesh.elements) {
            ForEachCorner(face, [&](NodeIndex, NodeIndex a, NodeIndex b) {
                m_sides.push_back({a, b});
            });
        }
        std::sort(m_sides.begin(), m_sides.end());
        for (const auto [a, b] : m_sides) {
            if (!HasSide(b, a)) m_rim.push_back({a, b});
        }
        return std::adjacent_find(m_sides.begin(), m_sides.end()) == m_sides.end();
    }

    // A hanging node leaves a long side and the shorter ones against it all unpaired, so they turn
    // up in the rim away from the loops.
    bool RimLiesOnLoops() const {
        return std::all_of(m_rim.begin(), m_rim.end(),
                           [&](Edge side) { return IsOnLoop((At(side[0]) + At(side[1])) / 2.0); });
    }

    /// The rim winds round a point once for each element that covers it. That is tried on both
    /// sides of every edge.
    bool CoversRegion() const {
        for (const auto [a, b] : m_edges) {
            if (At(a) == At(b)) continue;
            const Point along = At(b) - At(a);
            for (const double side : {-2.0, 2.0}) {
                // The product with `along` turns the imaginary part square to the edge, which puts
                // the probe two slacks off it and clear of IsOnLoop for this edge.
                const Point probe = At(a) + along * Point(0.4321, side * m_slack / std::abs(along));
                int cover = 0;
                for (const auto [from, to] : m_rim) {
                    cover += Crossing(probe, from, to);
                }
                if (cover != (IsInRegion(probe) ? 1 : 0) && !IsOnLoop(probe)) return false;
            }
        }
        return true;
    }

    bool FollowsEdges() const {
        for (const auto [a, b] : m_edges) {
            if (HasSide(a, b) || HasSide(b, a) || std::abs(At(b) - At(a)) <= m_slack) continue;
            for (const double t : {0.1234, 0.5, 0.8765}) {
                const Point probe = At(a) + t * (At(b) - At(a));
                const auto passes = [&](Edge side) {
                    return Distance(probe, At(side[0]), At(side[1])) <= m_slack;
                };
                if (IsInRegion(probe) && !IsOnLoop(probe) &&
                    std::none_of(m_sides.begin(), m_sides.end(), passes)) {
                    return false;
                }
            }
        }
        return true;
    }

    bool KeepsPoints() const {
        return std::all_of(m_region.points.begin(), m_region.points.end(), [&](NodeIndex node) {
            const auto starts = [&](Edge side) {
                return std::abs(At(side[0]) - At(node)) <= m_slack;
            };
            // Testing the starts is enough, since every corner of an element starts one of its
            // sides. Places are compared, not indices, so one corner serves two points at the same
            // place.
            return !IsInRegion(At(node)) || IsOnLoop(At(node)) ||
                   std::any_of(m_sides.begin(), m_sides.end(), starts);
        });
    }

    bool ListsElementEdges() const {
        const auto isListed = [&](Edge side) {
            return std::any_of(m_mesh.edges.begin(), m_mesh.edges.end(), [&](Edge edge) {
                return edge == side || edge == Edge{side[1], side[0]};
            });
        };
        const auto isSound = [&](Edge edge) {
            const Point middle = (At(edge[0]) + At(edge[1])) / 2.0;
            return HasSide(edge[0], edge[1]) || HasSide(edge[1], edge[0]) || !IsInRegion(middle) ||
                   IsOnLoop(middle);
        };
        return std::all_of(m_rim.begin(), m_rim.end(), isListed) &&
               std::all_of(m_mesh.edges.begin(), m_mesh.edges.end(), isSound);
    }

    const PlanarRegion& m_region;
    const PlanarMesh& m_mesh;
    std::vector<Edge> m_edges;
    double m_slack;
    std::vector<Edge> m_sides;
    /// The sides that only one element has.
    std::vector<Edge> m_rim;
};

}  // namespace

std::string FindMeshFault(const PlanarRegion& region, const PlanarMesh& mesh) {
    if (mesh.nodes.size() < region.nodes.size() ||
        !std::equal(region.nodes.begin(), region.nodes.end(), mesh.nodes.begin())) {
        return "an input node has lost its index or its place";
    }
    return Checker(region, mesh).FindFault();
}

MeshFigures Measure(const PlanarMesh& mesh) {
    MeshFigures figures;
    double quads = 0;
    double qualitySum = 0;
    for (const Face& face : mesh.elements) {
        const auto at = [&](NodeIndex node) {
            // Coordinates relative to the first corner keep the area sum accurate far from the
            // origin.
            return ToPoint(mesh.nodes[node]) - ToPoint(mesh.nodes[face[0]]);
        };
        double quality = 1;
        ForEachCorner(face, [&](NodeIndex before, NodeIndex corner, NodeIndex after) {
            const double angle = std::arg((at(before) - at(corner)) / (at(after) - at(corner)));
            // The sine treats 60 and 120 degrees alike, at 0.866. Triangles add to the area too,
            // but not to the quality figures.
            quality = std::min(quality, std::sin(angle));
            figures.area += Cross(at(corner), at(after)) / 2;
            if (CornerCount(face) == 4) return;
            figures.smallestTriangleAngle =
                std::min(figures.smallestTriangleAngle, angle * 180 / std::numbers::pi);
        });
        if (CornerCount(face) == 3) continue;
        ++quads;
        qualitySum += quality;
        figures.worstQuality = std::min(figures.worstQuality, quality);
    }
    figures.elements = mesh.elements.size();
    // Without quads the shares keep their defaults, which also avoids dividing by zero for an
    // empty mesh.
    if (quads > 0) {
        figures.quadShare = quads / static_cast<double>(figures.elements);
        figures.meanQuality = qualitySum / quads;
    }
    return figures;
}

}  // namespace Korva::Testing
