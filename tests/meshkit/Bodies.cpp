/*
 * Builds closed polygon surfaces in three ways: from the boundary between filled and empty grid
 * cells, from a torus formula, and from plane polygons that are meshed one by one and joined.
 * Other functions then bend, turn, shake or cut a finished surface, and those that move nodes go
 * through Mapped and leave the faces alone. Random choices draw from the caller's generator in a
 * fixed order, so its seed settles the result.
 */
#include "Bodies.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "meshkit/PlanarMesher.h"

namespace Korva::Testing {
namespace {

using namespace MeshKit;
using Index3 = std::array<int, 3>;

constexpr double kTurn = 2 * std::numbers::pi;

Position Unit(const Position& v) {
    return v / Norm(v);
}

// The braces fix the order of the draws as x, y, z, so a seed gives the same vector with every
// compiler.
Position RandomVector(std::mt19937& random, double size) {
    return {Uniform(random, -size, size), Uniform(random, -size, size),
            Uniform(random, -size, size)};
}

Surface MeshSide(const Side& side, const std::function<double(Position)>& sizeAt) {
    constexpr double kGridSteps = 1e6;
    const std::vector<Position>& outline = side.front();
    const Position origin = outline[0];
    Position normal;
    // The fan of triangles from the first corner sums to a vector along the outward normal.
    // Reentrant corners only subtract their share, whereas the cross product at one such corner
    // alone would point the wrong way.
    for (std::size_t i = 2; i < outline.size(); ++i) {
        normal += Cross(outline[i - 1] - origin, outline[i] - origin);
    }
    // The axis u follows the first edge, so the first two corners must differ. With v a quarter
    // turn counter-clockwise from it, the outline keeps its sense in the plane.
    const Position u = Unit(outline[1] - origin);
    const Position v = Unit(Cross(normal, u));

    PlanarRegion region;
    region.tolerance = 2;
    for (const auto& corners : side) {
        // While there are no nodes, this is the first loop and so the outline; later loops become
        // voids. Node indices run on across the loops.
        Loop& loop = region.nodes.empty() ? region.outline : region.voids.emplace_back();
        for (const Position& corner : corners) {
            loop.push_back(static_cast<NodeIndex>(region.nodes.size()));
            region.nodes.push_back({std::trunc(Dot(corner - origin, u) * kGridSteps),
                                    std::trunc(Dot(corner - origin, v) * kGridSteps)});
            region.sizes.push_back(sizeAt(corner) * kGridSteps);
        }
    }
    const PlanarMesh mesh = MeshPlanarRegion(DivideEdges(region), PlanarElements::QuadDominant);
    Surface surface{{}, mesh.elements};
    for (const auto& [x, y] : mesh.nodes) {
        const Position p = origin + (u * std::trunc(x) + v * std::trunc(y)) / kGridSteps;
        surface.nodes.push_back({p.x, p.y, p.z});
    }
    return surface;
}

Surface Cut(const Surface& surface, double share) {
    // A fixed seed cuts the same quads on every run.
    std::mt19937 random(1);
    return WithTriangles(surface, share, random);
}

Surface HillyBlock(int n) {
    return Cut(Mapped(UnitBlocks(n, n, n),
                      [](Position p) {
                          // The factor stays between 0.85 and 1.15, so layers keep their order and
                          // the bottom at z = 0 stays flat.
                          p.z *= 1 + 0.15 * std::sin(0.4 * p.x) * std::cos(0.3 * p.y);
                          return p;
                      }),
               0.5);
}

Surface HollowBlock(int n) {
    // Leaves out one cell: for n = 3 it is (1, 1, 1), a closed cavity. Below 3 that cell touches
    // the outside, so no cavity forms.
    return UnitBlocks(n, n, n,
                      [&](int i, int j, int k) { return i != n / 2 || j != n / 2 || k != n / 2; });
}

Surface SlopedFooting(int n) {
    Side top{RegularPolygon(4, 0.7)};
    for (Position& corner : top[0]) {
        corner.z = 1;
    }
    return MeshSides(Loft({RegularPolygon(4, 1.1)}, top), [&](Position) { return 1.0 / n; });
}

std::vector<Side> PiercedPier() {
    // The corner at (0.9, 0.9) is reentrant. The hole is listed counter-clockwise like the
    // outline, as Loft expects.
    const std::vector<Position> outline{{0, 0, 0},     {1.6, 0, 0},   {1.7, 0.8, 0},
                                        {0.9, 0.9, 0}, {0.8, 1.4, 0}, {0, 1.3, 0}};
    return Extrude({outline, {{0.4, 0.4, 0}, {0.7, 0.4, 0}, {0.6, 0.7, 0}, {0.4, 0.7, 0}}}, 1);
}

Surface RefinedBlock(int n) {
    // The exact comparison works because the corner at the origin is given as literal zeros and is
    // not moved by Extrude.
    const auto sizeAt = [&](Position p) { return (Norm(p) == 0 ? 0.2 : 1) / n; };
    return MeshSides(Extrude({{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}}, 1), sizeAt);
}

}  // namespace

std::vector<NamedSurface> ThickBodies() {
    return {
        {"TriangleBox", [](int n) { return Cut(UnitBlocks(n, n, n), 1); }},
        {"Sphere", [](int n) { return Sphere(3 * n / 4); }},
        {"Terrain", HillyBlock},
        {"HollowBlock", HollowBlock},
        {"SlopedFooting", SlopedFooting},
        {"PiercedPier",
         [](int n) { return MeshSides(PiercedPier(), [&](Position) { return 1.0 / n; }); }},
        {"RefinedBlock", RefinedBlock},
    };
}

// For example, 3 intervals over 14 with growth 2 first end at 1, 3 and 7, and scaling by 2 makes
// the stations 0, 2, 6, 14. The count must be positive, or the scale divides by zero.
std::vector<double> Stations(int count, double length, double growth) {
    std::vector<double> stations{0};
    for (int i = 0; i < count; ++i) {
        stations.push_back(stations.back() + std::pow(growth, i));
    }
    const double scale = length / stations.back();
    for (double& station : stations) {
        station *= scale;
    }
    return stations;
}

Surface Blocks(const std::array<std::vector<double>, 3>& stations, const CellFilter& isFilled) {
    const auto count = [&](int axis) { return static_cast<int>(stations[axis].size()) - 1; };
    // Cells beyond the grid count as empty, which closes the surface at the border and keeps
    // isFilled from seeing indices out of range.
    const auto has = [&](const Index3& c) {
        return std::min({c[0], c[1], c[2]}) >= 0 && c[0] < count(0) && c[1] < count(1) &&
               c[2] < count(2) && (!isFilled || isFilled(c[0], c[1], c[2]));
    };
    const auto step = [](Index3 index, int axis, int by = 1) {
        index[axis % 3] += by;
        return index;
    };
    Surface surface;
    std::map<Index3, NodeIndex> nodes;
    const auto node = [&](const Index3& p) {
        // The map's size before insertion is the next free index, so it matches the position of
        // the node pushed below. Only points used by some face become nodes.
        const auto [entry, isNew] = nodes.try_emplace(p, nodes.size());
        if (isNew)
            surface.nodes.push_back({stations[0][p[0]], stations[1][p[1]], stations[2][p[2]]});
        return entry->second;
    };
    // Visits each grid point, one more per axis than there are cells, so that the far border is
    // compared too. A face lies between cell p and its lower neighbour on an axis when just one of
    // them is filled.
    for (int n = 0; n < (count(0) + 1) * (count(1) + 1) * (count(2) + 1); ++n) {
        const int row = n / (count(0) + 1);
        const Index3 p{n % (count(0) + 1), row % (count(1) + 1), row / (count(1) + 1)};
        for (int axis = 0; axis < 3; ++axis) {
            if (has(p) == has(step(p, axis, -1))) continue;
            // Swapping u and v turns the face over so that it looks away from the filled cell. On
            // axis 0 with p filled, u is z and v is y, and z cross y points to -x, out of the
            // cell.
            const int u = axis + (has(p) ? 2 : 1), v = axis + (has(p) ? 1 : 2);
            surface.faces.push_back(
                {node(p), node(step(p, u)), node(step(step(p, u), v)), node(step(p, v))});
        }
    }
    return surface;
}

Surface UnitBlocks(int x, int y, int z, const CellFilter& isFilled) {
    return Blocks({Stations(x, x), Stations(y, y), Stations(z, z)}, isFilled);
}

Surface Sphere(int count) {
    return Mapped(UnitBlocks(count, count, count), [&](Position p) {
        // Maps 0 to count onto angles from -45 to 45 degrees, whose tangents run from -1 to 1.
        // Equal angles rather than equal steps keep the quads more even once Unit projects the
        // cube onto the sphere.
        const auto spread = [&](double x) { return std::tan((x / count - 0.5) * kTurn / 4); };
        return Unit({spread(p.x), spread(p.y), spread(p.z)});
    });
}

Surface Torus(int around, int across, double radius, double tubeRadius) {
    Surface surface;
    // The remainders close both rings: the last row and column refer back to the first. The order
    // must match the loops below, which push node (i, j) at i * across + j.
    const auto node = [&](int i, int j) {
        return static_cast<NodeIndex>(i % around * across + j % across);
    };
    for (int i = 0; i < around; ++i) {
        for (int j = 0; j < across; ++j) {
            const double a = kTurn * i / around, b = kTurn * j / across;
            const double r = radius + tubeRadius * std::cos(b);
            surface.nodes.push_back({r * std::cos(a), r * std::sin(a), tubeRadius * std::sin(b)});
            surface.faces.push_back(
                {node(i, j), node(i + 1, j), node(i + 1, j + 1), node(i, j + 1)});
        }
    }
    return surface;
}

// Returns the bottom, the top and then one wall per edge, an order SteppedFooting relies on. Both
// polygons need the same loops and corner counts, since corners are paired by index.
std::vector<Side> Loft(const Side& bottom, const Side& top) {
    std::vector<Side> sides{bottom, top};
    // Seen from below, the bottom's outline runs the other way.
    std::reverse(sides[0][0].begin(), sides[0][0].end());
    for (std::size_t loop = 0; loop < bottom.size(); ++loop) {
        for (std::size_t i = 0; i < bottom[loop].size(); ++i) {
            std::size_t a = i, b = (i + 1) % bottom[loop].size();
            // Holes run counter-clockwise like the outline, so their walls are turned over to face
            // into the hole.
            if (loop > 0) std::swap(a, b);
            sides.push_back({{bottom[loop][a], bottom[loop][b], top[loop][b], top[loop][a]}});
        }
    }
    return sides;
}

std::vector<Side> Extrude(const Side& plan, double height) {
    Side top = plan;
    for (auto& loop : top) {
        for (Position& corner : loop) {
            corner.z += height;
        }
    }
    return Loft(plan, top);
}

std::vector<Position> RegularPolygon(int corners, double radius) {
    std::vector<Position> polygon;
    for (int i = 0; i < corners; ++i) {
        const double angle = kTurn * i / corners;
        polygon.push_back({radius * std::cos(angle), radius * std::sin(angle), 0});
    }
    return polygon;
}

std::vector<Side> SteppedFooting() {
    const std::vector<Position> foot{{1.1, 0.9, 1}, {2.3, 0.9, 1}, {2.3, 2, 1}, {1.1, 2, 1}};
    std::vector<Side> sides = Extrude({{{0, 0, 0}, {3.3, 0, 0}, {3.3, 3, 0}, {0, 3, 0}}}, 1);
    // The pad's top gets a hole where the pedestal stands, and the pedestal's own bottom is
    // skipped below. Otherwise faces would remain inside the body.
    sides[1].push_back(foot);
    const std::vector<Side> pedestal = Extrude({foot}, 2.5);
    sides.insert(sides.end(), pedestal.begin() + 1, pedestal.end());
    return sides;
}

Surface MeshSides(const std::vector<Side>& sides, const std::function<double(Position)>& sizeAt) {
    Surface surface;
    for (const Side& side : sides) {
        // Joined merges no nodes, so each side keeps its own copies along shared edges.
        surface = Joined(std::move(surface), MeshSide(side, sizeAt));
    }
    return surface;
}

Surface Mapped(Surface surface, const std::function<Position(Position)>& map) {
    for (Point3& node : surface.nodes) {
        const Position p = map(ToPosition(node));
        node = {p.x, p.y, p.z};
    }
    return surface;
}

Surface Placed(Surface surface, std::mt19937& random, double distance) {
    const Position u = Unit(RandomVector(random, 1));
    // Being perpendicular unit vectors, u, v and their cross product form a right-handed frame.
    // The motion is a pure rotation and shift, and faces still look outward.
    const Position v = Unit(Cross(u, RandomVector(random, 1)));
    const Position origin = RandomVector(random, distance);
    return Mapped(std::move(surface),
                  [&](Position p) { return origin + (u * p.x + v * p.y + Cross(u, v) * p.z); });
}

Surface WithTriangles(const Surface& surface, double share, std::mt19937& random) {
    Surface result{surface.nodes, {}};
    for (Face face : surface.faces) {
        if (CornerCount(face) == 4 && Uniform(random, 0, 1) < share) {
            // Starting at corner 0 or 1 picks the diagonal without changing the winding.
            // Unrotated, quad 0 1 2 3 becomes triangles 0 2 3 and 0 1 2.
            std::rotate(face.begin(), face.begin() + random() % 2, face.end());
            result.faces.push_back({face[0], face[2], face[3], kNoNode});
            face[3] = kNoNode;
        }
        result.faces.push_back(face);
    }
    return result;
}

Surface Shaken(Surface surface, double distance, std::mt19937& random) {
    return Mapped(std::move(surface),
                  [&](Position p) { return p + RandomVector(random, distance); });
}

Surface Joined(Surface first, const Surface& second) {
    // Faces are renumbered before the nodes are appended, while first.nodes.size() is still the
    // offset. The kNoNode mark of a triangle must stay as it is.
    for (Face face : second.faces) {
        for (NodeIndex& node : face) {
            if (node != kNoNode) node += static_cast<NodeIndex>(first.nodes.size());
        }
        first.faces.push_back(face);
    }
    first.nodes.insert(first.nodes.end(), second.nodes.begin(), second.nodes.end());
    return first;
}

}  // namespace Korva::Testing
