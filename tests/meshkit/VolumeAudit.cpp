/*
 * Checks a finished volume mesh against the surface it was made from, and rates its elements.
 * Audit breaks each element into faces and cancels every face against its reverse from a
 * neighbour, so that the faces left over form the boundary of the mesh. CheckBoundary then
 * compares that boundary with the given surface by nodes, count and enclosed volume, which is why
 * it runs after the loop over the elements. A broken rule is noted in the audit's fault and the
 * other checks still run, except that a mesh without elements ends the audit at once.
 */
#include "VolumeAudit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>

namespace Korva::Testing {
namespace {

using namespace MeshKit;

// Tables for one kind of element, in the element's own corner numbers, so that one loop can treat
// all kinds alike.
struct Shape {
    /// Counter-clockwise seen from outside.
    std::vector<Face> faces;
    /// A corner and its three neighbours, right-handed.
    std::vector<std::array<int, 4>> corners;
    // What the unit edges at a corner span in the regular element: 1 in a cube, sin 60° = 0.866 in
    // a wedge, 0.707 in a tetrahedron and at the base of a pyramid.
    double regularCornerVolume;
};

// Keyed by corner count, with x filling the fourth place of a triangle. The pyramid's apex (4) is
// not among its corners because four edges meet there instead of three.
const std::map<std::size_t, Shape>& Shapes() {
    constexpr NodeIndex x = kNoNode;
    // clang-format off
    static const std::map<std::size_t, Shape> shapes{
        {4, {{{0, 2, 1, x}, {0, 1, 3, x}, {1, 2, 3, x}, {2, 0, 3, x}},
             {{0, 1, 2, 3}, {1, 2, 0, 3}, {2, 0, 1, 3}, {3, 0, 2, 1}},
             1 / std::numbers::sqrt2}},
        {5, {{{0, 3, 2, 1}, {0, 1, 4, x}, {1, 2, 4, x}, {2, 3, 4, x}, {3, 0, 4, x}},
             {{0, 1, 3, 4}, {1, 2, 0, 4}, {2, 3, 1, 4}, {3, 0, 2, 4}},
             1 / std::numbers::sqrt2}},
        {6, {{{0, 2, 1, x}, {3, 4, 5, x}, {0, 1, 4, 3}, {1, 2, 5, 4}, {2, 0, 3, 5}},
             {{0, 1, 2, 3}, {1, 2, 0, 4}, {2, 0, 1, 5}, {3, 5, 4, 0}, {4, 3, 5, 1}, {5, 4, 3, 2}},
             std::numbers::sqrt3 / 2}},
        {8, {{{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}},
             {{0, 1, 3, 4}, {1, 2, 0, 5}, {2, 3, 1, 6}, {3, 0, 2, 7},
              {4, 7, 5, 0}, {5, 4, 6, 1}, {6, 5, 7, 2}, {7, 6, 4, 3}},
             1}},
    };
    // clang-format on
    return shapes;
}

// Gives a face one spelling whichever corner it starts from: {7, 2, 5, x} becomes {2, 5, 7, x}.
// The search covers all four places, so kNoNode has to compare above the real indices.
Face FromLowest(Face face) {
    std::rotate(face.begin(), std::min_element(face.begin(), face.end()),
                face.begin() + CornerCount(face));
    return face;
}

// The same face seen from the other side. The first corner stays, so the result of FromLowest
// still starts at its lowest: {2, 5, 7} becomes {2, 7, 5}.
Face Flipped(Face face) {
    std::reverse(face.begin() + 1, face.begin() + CornerCount(face));
    return face;
}

/// The area of faces, and the volume between them and an origin. A quad is bilinear.
struct Measure {
    double area = 0;
    // Signed: positive if the faces are counter-clockwise seen from outside. For a closed set of
    // faces the choice of origin changes nothing but the rounding.
    double volume = 0;
    /// How much the volume could change if the quads were cut.
    double warp = 0;

    // For a triangle k % count makes p[3] equal p[0], so the cross product of the diagonals
    // becomes the usual triangle normal and the warp is zero.
    void Add(const std::vector<Point3>& nodes, const Face& face, const Position& origin) {
        const std::size_t count = CornerCount(face);
        std::array<Position, 4> p;
        Position centre;
        for (std::size_t k = 0; k < 4; ++k) {
            p[k] = ToPosition(nodes[face[k % count]]) - origin;
            if (k < count) centre += p[k] / static_cast<double>(count);
        }
        const Position normal = Cross(p[2] - p[0], p[3] - p[1]) / 2;
        area += Norm(normal);
        // For a quad this is the mean of the volumes under its two possible cuts into triangles.
        volume += Dot(normal, centre) / 3;
        // Half the tetrahedron on the four corners, which is how far either cut lies from that
        // mean. A unit square with one corner lifted by 1 spans 1/6, so its warp is 1/12.
        warp += std::abs(Dot(normal, p[3] - p[0])) / 6;
    }
};

// Starts at 1, so a corner wider than the regular one earns nothing extra: the right-angled corner
// of a tetrahedron rates 1.41, and its sharper corners decide.
double Quality(const std::vector<Point3>& nodes, const Solid& solid, const Shape& shape) {
    double least = 1;
    for (const auto& corner : shape.corners) {
        const auto edge = [&](std::size_t k) {
            const Position v =
                ToPosition(nodes[solid[corner[k]]]) - ToPosition(nodes[solid[corner[0]]]);
            return v / Norm(v);
        };
        least = std::min(Dot(Cross(edge(1), edge(2)), edge(3)) / shape.regularCornerVolume, least);
    }
    return least;
}

/// Nodes that were joined to another may differ from it by the grid of `MeshSides`.
constexpr double kNodeNoise = 5e-6;

std::string CheckNodes(const Surface& surface, const VolumeMesh& mesh) {
    // The sizes are compared first because std::equal reads as many mesh nodes as the surface has.
    if (mesh.nodes.size() < surface.nodes.size() ||
        !std::equal(surface.nodes.begin(), surface.nodes.end(), mesh.nodes.begin())) {
        return "the given nodes do not come first";
    }
    std::vector<bool> isUsed(mesh.nodes.size());
    for (const Solid& solid : mesh.elements) {
        for (std::size_t k = 0; k < CornerCount(solid); ++k) {
            isUsed.at(solid[k]) = true;
        }
    }
    for (std::size_t i = 0; i < mesh.nodes.size(); ++i) {
        const auto isTwin = [&](const Point3& other) {
            return Norm(ToPosition(other) - ToPosition(mesh.nodes[i])) < kNodeNoise;
        };
        // A node without an element is accepted if an earlier node lies within the noise, since
        // the two were then joined into one.
        if (!isUsed[i] && std::none_of(mesh.nodes.begin(), mesh.nodes.begin() + i, isTwin)) {
            return "node " + std::to_string(i) + " is no corner";
        }
    }
    return {};
}

/// `boundary` holds the element faces that meet no other.
void CheckBoundary(const Surface& surface, const VolumeMesh& mesh, const std::set<Face>& boundary,
                   VolumeAudit& audit) {
    const Position origin = ToPosition(surface.nodes[0]);
    Measure given, made;
    for (const Face& face : surface.faces) {
        given.Add(surface.nodes, face, origin);
        if (CornerCount(face) == 4) ++audit.cutQuads;
    }
    for (const Face& face : boundary) {
        made.Add(mesh.nodes, face, origin);
        // Quads of the surface count up and those of the boundary count down, which leaves the
        // ones that were cut.
        if (CornerCount(face) == 4) --audit.cutQuads;
        for (std::size_t k = 0; k < CornerCount(face); ++k) {
            if (face[k] >= surface.nodes.size()) audit.fault = "a new node is on the boundary";
        }
    }
    // A cut quad turns into two triangles, so each adds one face: 10 faces with 2 of them cut must
    // give 12.
    if (boundary.size() != surface.faces.size() + audit.cutQuads) {
        audit.fault = "the boundary has other faces than the surface";
    }
    // Moving the whole surface by the noise changes the volume by about noise times area. The warp
    // of all quads is allowed as soon as one is cut.
    const double tolerance = kNodeNoise * given.area + (audit.cutQuads > 0 ? given.warp : 0);
    // Negated so that a NaN volume counts as a difference too.
    if (!(std::abs(made.volume - given.volume) <= tolerance)) audit.fault = "the volume differs";
}

}  // namespace

VolumeAudit Audit(const Surface& surface, const VolumeMesh& mesh) {
    if (mesh.elements.empty()) return {"there are no elements"};
    VolumeAudit audit{CheckNodes(surface, mesh)};
    std::set<Face> unmatched;
    double volume = 0;
    for (const Solid& solid : mesh.elements) {
        const Shape& shape = Shapes().at(CornerCount(solid));
        Measure measure;
        // Taken by copy, because the corner numbers are overwritten with node indices and the
        // table is shared.
        for (Face face : shape.faces) {
            for (NodeIndex& corner : face) {
                if (corner != kNoNode) corner = solid[corner];
            }
            measure.Add(mesh.nodes, face, ToPosition(mesh.nodes[solid[0]]));
            face = FromLowest(face);
            // A neighbour lists the shared face the other way round, so finding the reverse
            // settles both. Otherwise the face waits for its neighbour, and the same face waiting
            // already means two elements on one side of it.
            if (unmatched.erase(Flipped(face)) == 0 && !unmatched.insert(face).second) {
                audit.fault = "two elements overlap";
            }
        }
        const double quality = Quality(mesh.nodes, solid, shape);
        if (!(quality > 0 && measure.volume > 0)) audit.fault = "an element is flat or inside out";
        audit.worstQuality = std::min(audit.worstQuality, quality);
        audit.meanQuality += quality / static_cast<double>(mesh.elements.size());
        volume += measure.volume;
        if (CornerCount(solid) == 8) audit.hexahedronShare += measure.volume;
    }
    // Until here the share held the summed volume of the hexahedra.
    audit.hexahedronShare /= volume;
    CheckBoundary(surface, mesh, unmatched, audit);
    return audit;
}

}  // namespace Korva::Testing
