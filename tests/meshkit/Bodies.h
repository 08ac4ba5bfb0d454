#pragma once

#include <array>
#include <functional>
#include <ostream>
#include <random>
#include <vector>

#include "kvutil/algebra/Vector.h"
#include "meshkit/Types.h"

/// Closed surfaces for the volume mesher's tests and benchmarks.
namespace Korva::Testing {

using Position = Vec3<double>;

/// As made here, faces are counter-clockwise seen from outside.
struct Surface {
    std::vector<MeshKit::Point3> nodes;
    std::vector<MeshKit::Face> faces;
};

inline Position ToPosition(const MeshKit::Point3& p) {
    return {p[0], p[1], p[2]};
}

/// The same on every standard library.
inline double Uniform(std::mt19937& random, double low, double high) {
    return low + (high - low) * (static_cast<double>(random()) / 4294967296.0);
}

/// The ends of `count` intervals that fill 0 to `length`, each `growth` times the one before.
std::vector<double> Stations(int count, double length, double growth = 1);

using CellFilter = std::function<bool(int, int, int)>;

/// The outside of the cells of a grid that `isFilled` accepts, or of all.
Surface Blocks(const std::array<std::vector<double>, 3>& stations, const CellFilter& isFilled = {});
Surface UnitBlocks(int x, int y, int z, const CellFilter& isFilled = {});

/// Of radius 1, from a cube with `count` quads along each edge.
Surface Sphere(int count);

Surface Torus(int around, int across, double radius, double tubeRadius);

/// A plane polygon: its outline, counter-clockwise seen from outside, and then its holes.
using Side = std::vector<std::vector<Position>>;

/// The sides between two polygons with as many corners, the first of them below.
std::vector<Side> Loft(const Side& bottom, const Side& top);
std::vector<Side> Extrude(const Side& plan, double height);
std::vector<Position> RegularPolygon(int corners, double radius);

/// A pad with a pedestal on it, whose sides do not line up.
std::vector<Side> SteppedFooting();

/// Meshes the sides one by one, each on a grid of 1e-6 in its own plane, so that their nodes only
/// nearly coincide along the edges. `sizeAt` gives the element size at a corner.
Surface MeshSides(const std::vector<Side>& sides, const std::function<double(Position)>& sizeAt);

Surface Mapped(Surface surface, const std::function<Position(Position)>& map);

/// Turned about a random axis and carried up to `distance` away.
Surface Placed(Surface surface, std::mt19937& random, double distance = 1e4);

/// With about `share` of the quads cut along one diagonal or the other.
Surface WithTriangles(const Surface& surface, double share, std::mt19937& random);

/// With every node moved by up to `distance` along each axis.
Surface Shaken(Surface surface, double distance, std::mt19937& random);

Surface Joined(Surface first, const Surface& second);

struct NamedSurface {
    const char* name;
    /// The body, about this many faces thick.
    Surface (*make)(int thickness);

    friend void PrintTo(const NamedSurface& surface, std::ostream* out) { *out << surface.name; }
};

/// Bodies whose faces are no grid.
std::vector<NamedSurface> ThickBodies();

}  // namespace Korva::Testing
