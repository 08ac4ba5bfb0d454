/*
 * Meshes many bodies and judges the results mainly through Audit, which does not use the mesher's
 * code. MeshAndAudit is the usual path: it scrambles the faces, meshes them and compares the mesh
 * with the unscrambled surface. Tests that call Mesh directly cover input that has no valid mesh,
 * input the audit would reject, or exact equality of two runs. Random numbers come from generators
 * with fixed seeds, so a failure can be repeated.
 */
#include <cmath>
#include <cstdlib>
#include <future>

#include "Bodies.h"
#include "VolumeAudit.h"
#include "meshkit/VolumeMesher.h"
#include "tests/support/TestSupport.h"

namespace Korva::Testing {
namespace {

using namespace MeshKit;

VolumeMesh Mesh(const Surface& surface) {
    return MeshVolume(surface.nodes, surface.faces);
}

/// Meshes the surface with its faces wound and started at random, and expects a valid mesh.
VolumeAudit MeshAndAudit(const Surface& surface, VolumeMesh* result = nullptr) {
    std::mt19937 random(7);
    Surface scrambled = surface;
    for (Face& face : scrambled.faces) {
        const auto end = face.begin() + CornerCount(face);
        // At most two places, so that the middle stays inside a triangle as well as a quad.
        std::rotate(face.begin(), face.begin() + random() % 3, end);
        if (random() % 2 == 0) std::reverse(face.begin(), end);
    }
    const VolumeMesh mesh = Mesh(scrambled);
    // Compared with the unscrambled surface, since Audit needs outward faces. The mesher has to
    // find the outside by itself.
    const VolumeAudit audit = Audit(surface, mesh);
    EXPECT_EQ(audit.fault, "");
    if (result) *result = mesh;
    return audit;
}

Surface Shifted(const Surface& surface, const Position& by) {
    return Mapped(surface, [&](Position p) { return p + by; });
}

TEST(VolumeMesher, GriddedBodiesGiveOnlyTheirHexahedra) {
    // Keeps the two lower layers, 2 * 6 * 5 = 60 blocks, and 2 x 2 blocks in the two upper ones,
    // which makes the 68 expected below.
    const auto pedestal = [](int i, int j, int k) { return k < 2 || (i / 2 == 1 && j / 2 == 1); };
    // The outer layers keep 25 blocks each and the middle one 16, as row and column 2 are empty
    // there: 66 in all.
    const auto tunnels = [](int i, int j, int k) { return k != 1 || (i != 2 && j != 2); };
    const auto hill = [](Position p) { return Position{p.x, p.y, p.z * (1 + std::sin(p.x) / 4)}; };
    // A shear turns a unit cube's edges into lengths 1.054, 1 and 1.562 and keeps its volume at 1,
    // so its quality is 1 / (1.054 * 1.562) = 0.61, above the limit of 0.5.
    const auto lean = [](Position p) { return Position{p.x + 1.2 * p.z, p.y + p.x / 3, p.z}; };
    // The powers leave 0 and the far end where they are and move what lies between: x = 3 stays 3
    // at z = 0 but becomes 1.89 at z = 4. Opposite faces thus keep the same grid with different
    // spacing.
    const auto regrade = [](Position p) {
        return Position{6 * std::pow(p.x / 6, 1 + p.z / 6), 5 * std::pow(p.y / 5, 1 + p.x / 12),
                        p.z};
    };
    const std::array graded{Stations(6, 5, 1.5), Stations(5, 9, 0.7), Stations(4, 0.3, 1.2)};
    const struct {
        const char* name;
        Surface surface;
        std::size_t count;
        double worstQuality;
    } cases[] = {
        {"one brick", UnitBlocks(1, 1, 1), 1, 0.999},
        {"graded box", Blocks(graded), 120, 0.999},
        {"box meshed side by side",
         MeshSides(Extrude({{{0, 0, 0}, {3.1, 0, 0}, {3.1, 2, 0}, {0, 2, 0}}}, 1.4),
                   [](Position) { return 0.5; }),
         72, 0.999},
        {"L", UnitBlocks(4, 4, 3, [](int i, int j, int) { return i < 2 || j < 2; }), 36, 0.999},
        {"hole", UnitBlocks(5, 5, 2, [](int i, int j, int) { return i != 2 || j != 2; }), 48,
         0.999},
        {"graded pedestal", Blocks(graded, pedestal), 68, 0.999},
        {"crossing tunnels", UnitBlocks(5, 5, 3, tunnels), 66, 0.999},
        {"two boxes", UnitBlocks(5, 2, 2, [](int i, int, int) { return i != 2; }), 16, 0.999},
        {"terrain", Mapped(UnitBlocks(8, 3, 4), hill), 96, 0.6},
        {"opposite faces graded differently", Mapped(UnitBlocks(6, 5, 4), regrade), 120, 0.6},
        {"leaning box", Mapped(UnitBlocks(3, 4, 5), lean), 60, 0.5},
    };
    std::mt19937 random(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each body is meshed as it is and once more after being placed and shaken, so that the
        // grid must be found without exact coordinates.
        for (const Surface& surface :
             {c.surface, Shaken(Placed(c.surface, random, 1e6), 5e-7, random)}) {
            VolumeMesh mesh;
            const VolumeAudit audit = MeshAndAudit(surface, &mesh);
            // Exact equality holds because the audit adds the same volumes in the same order to
            // both sums when all elements are hexahedra.
            EXPECT_EQ(audit.hexahedronShare, 1);
            EXPECT_EQ(mesh.elements.size(), c.count);
            EXPECT_GT(audit.worstQuality, c.worstQuality);
        }
    }
}

class ThickBody : public testing::TestWithParam<NamedSurface> {};

TEST_P(ThickBody, IsMostlyHexahedraAndWellShaped) {
    std::mt19937 random(2);
    const VolumeAudit audit = MeshAndAudit(Placed(GetParam().make(10), random));
    EXPECT_GE(audit.hexahedronShare, 0.5);
    EXPECT_GT(audit.worstQuality, 0.1);
    EXPECT_GT(audit.meanQuality, 0.6);
    // Each quad of the surface must have stayed the face of an element.
    EXPECT_EQ(audit.cutQuads, 0);
}

// GoogleTest accepts only letters, digits and underscores here, so the names of the bodies must
// keep to them and be unique.
INSTANTIATE_TEST_SUITE_P(VolumeMesher, ThickBody, testing::ValuesIn(ThickBodies()),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(VolumeMesher, PyramidTenFacesHighIsMostlyHexahedra) {
    const std::vector<Position> base = RegularPolygon(4, 7);
    // The base runs backwards so that it and the sloping sides pass along their common edges in
    // opposite directions, as an outward winding needs.
    std::vector<Side> sides{Side{{base.rbegin(), base.rend()}}};
    for (std::size_t k = 0; k < base.size(); ++k) {
        sides.push_back({{base[k], base[(k + 1) % base.size()], {0, 0, 10}}});
    }
    EXPECT_GE(MeshAndAudit(MeshSides(sides, [](Position) { return 1; })).hexahedronShare, 0.5);
}

// Cuts the quads at z = 0 into triangles while the top keeps its quads. The layer on the triangles
// cannot be hexahedra, which leaves 7 of 8 layers.
TEST(VolumeMesher, PrismWithUnlikeEndsIsSweptUpToItsLastLayer) {
    Surface surface = UnitBlocks(3, 3, 8);
    for (std::size_t f = 0; f < surface.faces.size(); ++f) {
        // A copy, because the entry is changed and push_back may move the array before the last
        // corner is read. The triangles added at the end are visited too, and skipped for their
        // empty corner.
        const Face face = surface.faces[f];
        // Corners 0 and 2 are opposite, so on an upright side one of them is above zero. The sum
        // is zero just for faces lying in the bottom.
        if (face[3] == kNoNode || surface.nodes[face[0]][2] + surface.nodes[face[2]][2] > 0)
            continue;
        surface.faces[f][3] = kNoNode;
        surface.faces.push_back({face[0], face[2], face[3], kNoNode});
    }
    EXPECT_NEAR(MeshAndAudit(surface).hexahedronShare, 7.0 / 8, 1e-9);
}

TEST(VolumeMesher, EachStepOfAFootingIsSwept) {
    const VolumeAudit audit =
        MeshAndAudit(MeshSides(SteppedFooting(), [](Position) { return 0.25; }));
    EXPECT_GT(audit.hexahedronShare, 0.75);  // the pad's layers alone hold 0.56
    EXPECT_GT(audit.worstQuality, 0.15);
}

// The triangle's sides are 1.73 long and stay whole at size 2, while the height of 6 gives three
// layers of one wedge each.
TEST(VolumeMesher, SweptTrianglesLeaveWedges) {
    const Surface prism = MeshSides(Extrude({RegularPolygon(3, 1)}, 6), [](Position) { return 2; });
    VolumeMesh mesh;
    MeshAndAudit(prism, &mesh);
    ASSERT_EQ(mesh.elements.size(), 3);
    EXPECT_EQ(CornerCount(mesh.elements[1]), 6);
}

/// A small body of one of several awkward kinds.
Surface RandomBody(unsigned seed) {
    // The remainder of the seed by 6 picks the kind, and the seed also drives every dimension, so
    // a seed names one body.
    std::mt19937 random(seed);
    const auto real = [&](double low, double high) { return Uniform(random, low, high); };
    // Both ends are included: whole(5, 12) draws between 5 and 13 and drops the fraction.
    const auto whole = [&](int low, int high) { return static_cast<int>(real(low, high + 1)); };
    // Corners move only along their rays, to between 1.6 and 4 from the centre, so the outline
    // cannot cross itself. Even with five corners its edges stay 1.29 away, clear of the hole of
    // radius 0.7 used below.
    const auto star = [&] {
        std::vector<Position> corners = RegularPolygon(whole(5, 12), 4);
        for (Position& corner : corners) {
            corner = corner * real(0.4, 1);
        }
        return corners;
    };
    const auto someCut = [&](const Surface& s) { return WithTriangles(s, real(0, 1.2), random); };
    switch (seed % 6) {
        case 0: {  // cubes that may touch along edges, and cavities
            // Drawn before the blocks are built, so that a block asked for twice gives the same
            // answer.
            std::vector<bool> filled;
            while (filled.size() < 64)
                filled.push_back(real(0, 1) < 0.7);
            return someCut(UnitBlocks(
                4, 4, 4, [&](int i, int j, int k) -> bool { return filled[16 * i + 4 * j + k]; }));
        }
        case 1:  // warped quads
            // Each node moves along its own ray by its own factor, so the four corners of a quad
            // no longer lie in a plane.
            return someCut(
                Mapped(Sphere(whole(1, 4)), [&](Position p) { return p * real(0.8, 1.2); }));
        case 2: {  // a slab with a hole, down to very thin
            // The thickness runs from exp(-3) = 0.05 to exp(1) = 2.7.
            const double size = real(1, 2);
            const Side plan{star(), RegularPolygon(5, 0.7)};
            return MeshSides(Extrude(plan, std::exp(real(-3, 1))), [&](Position) { return size; });
        }
        case 3: {  // long slivers of faces
            // Heights run from 0.14 to 20, and a size of 99 is longer than any edge, so no edge
            // calls for dividing.
            const Side plan{star()};
            return someCut(
                MeshSides(Extrude(plan, std::exp(real(-2, 3))), [](Position) { return 99; }));
        }
        case 4: {  // twisted, so that its own nodes may not be enough
            // Radians per unit of height: three blocks high, the top may be turned by 1.5 against
            // the bottom.
            const double twist = real(0, 0.5);
            return someCut(Mapped(UnitBlocks(1, 2, whole(1, 3)), [&](Position p) {
                const double c = std::cos(twist * p.z), s = std::sin(twist * p.z);
                return Position{c * p.x - s * p.y, s * p.x + c * p.y, p.z};
            }));
        }
        default: {
            const int around = whole(4, 12), across = whole(3, 6);
            return someCut(Torus(around, across, 3, real(0.3, 2)));
        }
    }
}

class RandomBodies : public testing::TestWithParam<unsigned> {};

TEST_P(RandomBodies, GiveValidMeshes) {
    // Steps of 6 keep each parameter to one kind of body: parameter 2 runs seeds 2, 8, up to 68.
    // The first four of each kind are meshed as built, the other eight after Placed.
    for (unsigned seed = GetParam(); seed < 72; seed += 6) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const Surface body = RandomBody(seed);
        MeshAndAudit(seed < 24 ? body : Placed(body, random));
    }
}

INSTANTIATE_TEST_SUITE_P(VolumeMesher, RandomBodies, testing::Range(0U, 6U));

TEST(VolumeMesher, NodesInsideBecomeCornersAndOthersAreIgnored) {
    Surface surface = UnitBlocks(5, 5, 5);
    // Both points are inside, and the audit fails if a given node is no corner of an element.
    surface.nodes.insert(surface.nodes.end(), {{2.4, 2.6, 2.2}, {0.1, 3.3, 1.5}});
    MeshAndAudit(surface);

    surface = UnitBlocks(2, 2, 2);
    // One point outside, one NaN and one on a face. They stay unused, which the audit would
    // report, so the elements are counted instead.
    surface.nodes.insert(surface.nodes.end(), {{9, 0, 0}, {std::nan(""), 1, 1}, {0.5, 0.5, 0}});
    EXPECT_EQ(Mesh(surface).elements.size(), 8);
}

TEST(VolumeMesher, TakesQuadsThatAreNotConvexOrRepeatACorner) {
    Surface dented = UnitBlocks(2, 2, 1);
    // The corner moves inside the line between its neighbours (0.3 + 0.3 < 1), so the quad on the
    // bottom turns inward there and has to be cut.
    std::replace(dented.nodes.begin(), dented.nodes.end(), Point3{1, 1, 0}, Point3{0.3, 0.3, 0});
    EXPECT_EQ(MeshAndAudit(dented).cutQuads, 1);

    // Three of the triangles are written as quads with a corner doubled at the end, at the start,
    // or as first and last.
    const Surface tetrahedron{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                              {{0, 2, 1, 1}, {0, 0, 1, 3}, {1, 2, 3, 1}, {2, 0, 3, kNoNode}}};
    EXPECT_EQ(Mesh(tetrahedron).elements.size(), 1);
}

TEST(VolumeMesher, WorksAtAnyScale) {
    std::mt19937 random(3);
    const Surface body = WithTriangles(Sphere(2), 0.5, random);
    // Powers of two scale without rounding, so the elements must match exactly. A product of three
    // lengths near 2^400 is about 2^1200, beyond the range of a double, so plain volumes would
    // overflow, and at the small scale vanish.
    for (const double scale : {0x1p-400, 0x1p400}) {
        EXPECT_EQ(Mesh(Mapped(body, [&](Position p) { return p * scale; })).elements,
                  Mesh(body).elements);
    }
}

TEST(VolumeMesher, FillsANeedle) {
    std::mt19937 random(4);
    const Surface needle = Blocks({Stations(2, 1), Stations(2, 1), Stations(1, 1e5)});
    MeshAndAudit(WithTriangles(needle, 1, random));
}

TEST(VolumeMesher, SurfaceWithoutAMeshGivesNoElements) {
    const Surface box = UnitBlocks(2, 2, 2);
    // Applies one change to a fresh copy of the box, so the cases do not affect each other.
    const auto changed = [&](const auto& change) {
        Surface surface = box;
        change(surface);
        return surface;
    };
    const std::pair<const char*, Surface> cases[] = {
        {"nothing", {}},
        {"open", changed([](Surface& s) { s.faces.pop_back(); })},
        {"a face twice", changed([](Surface& s) { s.faces.push_back(s.faces[0]); })},
        {"every face twice", Joined(box, box)},
        {"missing node", changed([](Surface& s) { s.faces[3][1] = 1000; })},
        {"empty corner", changed([](Surface& s) { s.faces[3][1] = kNoNode; })},
        {"infinite", changed([](Surface& s) { s.nodes[4][1] = HUGE_VAL; })},
        {"corner pushed through", changed([](Surface& s) {
             s.nodes[0] = {1.3, 1.2, 3};
         })},
        {"boxes that overlap", Joined(box, Shifted(box, {0.7, 0.6, 0.5}))},
        {"boxes that overlap on one grid", Joined(box, Shifted(box, {1, 1, 1}))},
        {"flat", Mapped(box,
                        [](Position p) {
                            // Height is turned into a sideways shift, which flattens the box
                            // without putting nodes on top of each other.
                            return Position{p.x + p.z / 3, p.y + p.z / 7, 0};
                        })},
        {"a point", Mapped(box, [](Position) { return Position{}; })},
    };
    for (const auto& [name, surface] : cases) {
        const VolumeMesh mesh = Mesh(surface);
        EXPECT_TRUE(mesh.elements.empty()) << name;
        // A failure still hands back the given nodes unchanged.
        EXPECT_EQ(mesh.nodes, surface.nodes) << name;
    }
    // Kept apart from the cases above because NaN differs from itself, so comparing the nodes
    // would fail even if they were untouched.
    EXPECT_TRUE(Mesh(changed([](Surface& s) { s.nodes[4][1] = std::nan(""); })).elements.empty());
}

TEST(VolumeMesher, IsTheSameOnManyThreadsAndLeavesRandAlone) {
    std::srand(5);
    const int expectedRand = std::rand();
    // Seeding again rewinds the sequence. The last check then gets the first number only if
    // nothing drew from it or reseeded it in between.
    std::srand(5);

    std::mt19937 random(5);
    const Surface body = WithTriangles(Sphere(3), 0.5, random);
    const VolumeMesh expected = Mesh(body);
    std::vector<std::future<VolumeMesh>> runs;
    // All four start before the first result is awaited, so that they can overlap. The async
    // policy rules out running them later on this thread.
    while (runs.size() < 4)
        runs.push_back(std::async(std::launch::async, Mesh, body));
    for (auto& run : runs) {
        const VolumeMesh mesh = run.get();
        EXPECT_EQ(mesh.nodes, expected.nodes);
        EXPECT_EQ(mesh.elements, expected.elements);
    }
    EXPECT_EQ(std::rand(), expectedRand);
}

}  // namespace
}  // namespace Korva::Testing
