/*
 * Stacks storeys of slab, core walls, columns and beams in a builder. Build carries the level
 * upwards and hands AddCore and AddFrame a Storey for the one in hand. SlabArea gives what a slab
 * keeps, and relies on the two openings lying apart and inside it.
 */
#include "tests/mesh/Tower.h"

#include <cmath>

namespace Korva::Testing {
namespace {

using Util::Mesh::Member;
using Util::Mesh::Shape2D;

constexpr double kBay = 6;
constexpr double kShaftSide = 4;
constexpr double kDuctSide = 1.2;

struct Storey {
    double bottom;
    double top;
    double meshSize;
    double variation;  ///< From 0 to 1.
};

/// Walls round the shaft, one with a door, and one that crosses them and runs on to the edge.
void AddCore(ModelBuilder& builder, const Storey& storey) {
    const Plan shaft = Rectangle(1, 1, 1 + kShaftSide, 1 + kShaftSide);
    for (std::size_t k = 0; k < shaft.size(); ++k) {
        Member& wall = builder.Wall(shaft[k], shaft[(k + 1) % shaft.size()], storey.bottom,
                                    storey.top, storey.meshSize * (0.8 + 0.1 * k));
        // Only the first wall gets the door, which starts between 1.5 and 1.75 and so ends short
        // of the crossing wall at 3.5.
        if (k > 0) continue;
        const double x = 1.5 + storey.variation / 4;
        const double lintel = storey.bottom + 2.1;
        builder.AddShape(
            wall, Shape2D::kHole,
            {{x, 1, storey.bottom}, {x + 1, 1, storey.bottom}, {x + 1, 1, lintel}, {x, 1, lintel}});
    }
    builder.Wall({3.5, 0}, {3.5, 8}, storey.bottom, storey.top, storey.meshSize);
}

void AddFrame(ModelBuilder& builder, const Tower& tower, const Storey& storey) {
    const double z = storey.top;
    // Columns stand on both edges, hence one more than there are bays; the beams stop one short.
    for (int i = 0; i <= tower.baysX; ++i) {
        for (int j = 0; j <= tower.baysY; ++j) {
            const double x = i * kBay;
            const double y = j * kBay;
            builder.Column({x, y}, storey.bottom, z, 1);
            if (i < tower.baysX) builder.Line({{x, y, z}, {x + kBay, y, z}}, 1);
            if (j < tower.baysY) builder.Line({{x, y, z}, {x, y + kBay, z}}, 0.9 * storey.meshSize);
        }
    }
    builder.Line({{0, 4.2, z}, {2 * kBay, 9 + storey.variation, z}}, 1);
}

}  // namespace

std::vector<unsigned int> Tower::Build(ModelBuilder& builder) const {
    std::vector<unsigned int> slabs;
    double level = 0;
    for (int n = 0; n < storeys; ++n) {
        // The fractional parts 0, 0.618, 0.236, 0.854 and so on keep the storeys apart without
        // random numbers.
        const double variation = std::fmod(n * 0.618034, 1);
        const Storey storey{level, level + 3.2 + variation / 2, meshSize * (1 + variation / 20),
                            variation};
        level = storey.top;

        Member& slab =
            builder.Slab(Rectangle(0, 0, baysX * kBay, baysY * kBay), level, storey.meshSize);
        slabs.push_back(slab.id);
        builder.AddOpening(slab, Rectangle(1, 1, 1 + kShaftSide, 1 + kShaftSide), level);
        // The duct ends at 10.2 at most, clear of the shaft at 5 and within 12, so SlabArea needs
        // at least two bays along x.
        const double duct = 7 + 2 * variation;
        builder.AddOpening(slab, Rectangle(duct, 2, duct + kDuctSide, 2 + kDuctSide), level);

        AddCore(builder, storey);
        AddFrame(builder, *this, storey);
    }
    return slabs;
}

double Tower::SlabArea() const {
    // With the default bays, 144 - 16 - 1.44 = 126.56.
    return baysX * baysY * kBay * kBay - kShaftSide * kShaftSide - kDuctSide * kDuctSide;
}

}  // namespace Korva::Testing
