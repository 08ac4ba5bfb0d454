// The model mesher as a host sees it: the survey of random buildings, and the cases that it found.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "kvutil/mesh/Helpers.h"
#include "kvutil/mesh/ModelMesher.h"
#include "tests/mesh/HostSurvey.h"
#include "tests/support/TestSupport.h"

namespace Korva::Util::Mesh {
namespace {

using namespace Survey;

constexpr int kUsualBuildings = 40;
/// The open junctions that the mesher lists in the usual buildings of each kind but frames.
constexpr int kListedInTangles = 0;
constexpr int kListedInGeneralPosition = 20;

int Buildings() {
    const char* count = std::getenv("KVUTIL_HOST_BUILDINGS");
    return count ? std::atoi(count) : kUsualBuildings;
}

int FirstBuilding() {
    const char* first = std::getenv("KVUTIL_HOST_FIRST");
    return first ? std::atoi(first) : 1;
}

/// Buildings KVUTIL_HOST_FIRST (1 unless set) to KVUTIL_HOST_BUILDINGS (40 unless set), or only
/// KVUTIL_HOST_SEED. For a survey:
/// KVUTIL_HOST_KIND (0 frames, 1 tangles, 2 general position) fixes the kind of building,
/// KVUTIL_HOST_GAPS lists the buildings with open junctions, KVUTIL_HOST_VERBOSE shows the members
/// and what the mesher lists, and KVUTIL_HOST_SHRINK (or "gaps") drops from the one building all
/// members that its fault does not need, and tries it in other units.
TEST(HostJunctions, RandomBuildingsAreJoinedOrTellWhere) {
    int listed = 0, gaps = 0, borderline = 0, nodes = 0, meeting = 0, links = 0;
    std::array<int, 3> listedOfKind{};
    double farthestAtLimit = 0;  // In grid units.
    const char* only = std::getenv("KVUTIL_HOST_SEED");
    for (int seed = only ? std::atoi(only) : FirstBuilding();
         seed <= (only ? std::atoi(only) : Buildings()); ++seed) {
        const Building building = RandomBuilding(static_cast<unsigned int>(seed));
        const Verdict verdict = Judge(building);
        listed += verdict.listed;
        listedOfKind.at(building.kind) += verdict.listed;
        gaps += verdict.gaps;
        borderline += static_cast<int>(verdict.borderline.size());
        nodes += verdict.nodes;
        meeting += verdict.meeting;
        links += verdict.links;
        if (building.tolerance == ModelMesher::kSmallestTolerance) {
            farthestAtLimit = std::max(farthestAtLimit, verdict.farthestJoined * kGridScale);
        }
        if (only && std::getenv("KVUTIL_HOST_SHRINK") && (!verdict.Sound() || verdict.gaps > 0)) {
            const Building small = Shrink(building);
            std::printf("shrunk:\n%s%s", Report(small, Judge(small)).c_str(),
                        Pieces(small).c_str());
            for (double units : {1.0, 1000.0, 0.001}) {
                Building variant = small;
                variant.tolerance *= units / small.placement.unitsPerMetre;
                if (variant.tolerance < ModelMesher::kSmallestTolerance) continue;
                variant.placement.origin =
                    variant.placement.origin * (units / small.placement.unitsPerMetre);
                variant.placement.unitsPerMetre = units;
                variant.name = "same in units/m " + std::to_string(units) + ", tolerance " +
                               std::to_string(variant.tolerance);
                std::printf("%s", Report(variant, Judge(variant)).c_str());
                variant.placement.turn = 0;
                variant.name += ", not turned";
                std::printf("%s", Report(variant, Judge(variant)).c_str());
            }
        }
        if (std::getenv("KVUTIL_HOST_GAPS") && verdict.gaps > 0) {
            std::printf("gaps %d in seed %d (kind %d)\n", verdict.gaps, seed, seed % 3);
        }
        EXPECT_TRUE(verdict.Sound()) << Report(building, verdict) << Pieces(building);
        if (only) std::printf("%s%s", Report(building, verdict).c_str(), Pieces(building).c_str());
    }
    std::printf(
        "%d nodes, %d pairs that meet, %d rigid links; listed %d, open by our own reading %d, "
        "borderline %d; at the smallest tolerance, joined nodes lie up to %.2f grid units apart\n",
        nodes, meeting, links, listed, gaps, borderline, farthestAtLimit);
    std::printf("listed in frames %d, tangles %d, general position %d\n", listedOfKind[0],
                listedOfKind[1], listedOfKind[2]);
    if (!only) {
        EXPECT_GT(meeting, (Buildings() - FirstBuilding() + 1) * 5);
    }
    // Frames have no junction that the mesher may leave open. The other kinds may, but no more
    // than the mesher leaves today in the 40 buildings that the test meshes unless told otherwise.
    EXPECT_EQ(listedOfKind[0], 0);
    const bool usual = !only && !std::getenv("KVUTIL_HOST_KIND") && FirstBuilding() == 1 &&
                       Buildings() == kUsualBuildings;
    if (usual) {
        EXPECT_LE(listedOfKind[1], kListedInTangles);
        EXPECT_LE(listedOfKind[2], kListedInGeneralPosition);
    }
}

/// Of a polygon in a plane z = constant.
double AreaInPlan(const std::vector<P3>& polygon) {
    double twice = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const P3& a = polygon[i];
        const P3& b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - a.y * b.x;
    }
    return std::abs(twice) / 2;
}

TEST(HostJunctions, NoElementHasTwoCornersWithinTheTolerance) {
    // A host merges nodes within the tolerance; an element with two corners that close collapses.
    // The first member is a slab, which the others cut nowhere: its elements cover it exactly.
    struct Case {
        const char* name;
        double tolerance;  ///< In metres.
        std::vector<Piece> pieces;
        Placement placement{};
    };
    const std::vector<Case> cases = {
        {"two walls on a slab that cross at 5.5 degrees, a column in one",
         1e-2,
         {{Member::kArea, Box(0, 0, 10, 8, 0), {}, 1.1},
          {Member::kArea, {{6.5, 0.5, 0}, {0, 1.5, 0}, {0, 1.5, 2}, {6.5, 0.5, 2}}, {}, 0.4},
          {Member::kArea, {{2.5, 1, 0}, {0.5, 1.5, 0}, {0.5, 1.5, 2}, {2.5, 1, 2}}, {}, 0.8},
          {Member::kLine, {{1.5, 1.25, 0}, {1.5, 1.25, 2}}, {}, 0.8}}},
        {"a wall on a slab crossed by a line in it at 3.4 degrees",
         5e-3,
         {{Member::kArea, Box(0, 0, 10, 8, 0), {}, 0.8},
          {Member::kArea, {{8, 5.5, 0}, {3, 7.5, 0}, {3, 7.5, 2}, {8, 5.5, 2}}, {}, 0.4},
          {Member::kLine, {{4, 7, 0}, {10, 5, 0}}, {}, 0.55}}},
        {"a wall on a slab with an opening, and lines in the slab",
         1e-2,
         {{Member::kArea, Box(0, 0, 10, 8, 0), {Box(5, 4, 6.5, 5, 0)}, 0.55},
          {Member::kArea, {{3, 1.5, 0}, {6, 5, 0}, {6, 5, 3}, {3, 1.5, 3}}, {}, 0.4},
          {Member::kLine, {{2, 1, 0}, {6.5, 5, 0}}, {}, 1.1},
          {Member::kLine, {{3, 4.5, 0}, {6.5, 3.5, 0}}, {}, 1.1},
          {Member::kLine, {{8, 1, 0}, {1, 2, 0}}, {}, 0.4},
          {Member::kLine, {{10, 1, 0}, {0, 2, 0}}, {}, 0.55}}},
        // Rising at 1.27 degrees, 9.6 mm below the edge of the opening at x = 4.98.
        {"a beam in a slab that grazes the edge of its opening",
         1e-2,
         {{Member::kArea, Box(0, 0, 10, 8, 0), {Box(4, 3, 6, 5, 0)}, 0.55},
          {Member::kLine, {{0.5, 2.8910815, 0}, {9.5, 3.0906053, 0}}, {}, 1}}},
        // Each line is divided at places of its own, and those close to the other are within
        // the tolerance of its nodes.
        {"a beam from the foot of a wall on a slab, leaving it at 0.35 degrees, in km",
         5e-3,
         {{Member::kArea, Box(0, 0, 10, 8, 0), {}, 0.4},
          {Member::kArea, {{8, 3.5, 0}, {0, 0, 0}, {0, 0, 3}, {8, 3.5, 3}}, {}, 0.8},
          {Member::kLine, {{4.5, 2, 0}, {0, 0, 0}}, {}, 0.8},
          {Member::kLine, {{1, 8, 0}, {4, 0.5, 0}}, {}, 0.55}},
         {3.7146460399887977, 0, {}, 1e-3}},
        {"a beam on a slab at 0.2 degrees to where a leaning wall stands on it",
         1e-2,
         {{Member::kArea, Box(0, 0, 10, 8, 0), {}, 0.87916482425360953},
          {Member::kArea,
           {{4.1927389600751299, 0.60097353796174757, -0.20819065585736429},
            {3.5186440116250388, 6.9969076192688346, -0.20819065585736429},
            {2.176617819464183, 6.8554657180042007, 2.2139897417927674},
            {2.8507127679142741, 0.4595316366971135, 2.2139897417927674}},
           {},
           0.64757952889911596},
          {Member::kLine,
           {{3.7487640795271746, 3.659055046490403, 0.0089961365953853401},
            {3.8905265225464651, 1.4359368954338962, 0}},
           {},
           1.1261182361360049}},
         {0.68105146291748797, 0, {}, 1}},
    };
    for (const Case& c : cases) {
        Building building;
        building.placement = c.placement;
        building.tolerance = c.tolerance * c.placement.unitsPerMetre;
        building.pieces = c.pieces;
        building.name = c.name;
        const Verdict verdict = Judge(building);
        EXPECT_TRUE(verdict.Sound()) << Report(building, verdict);
        double slab = AreaInPlan(c.pieces[0].points);
        for (const auto& hole : c.pieces[0].holes)
            slab -= AreaInPlan(hole);
        const double units = c.placement.unitsPerMetre;
        EXPECT_NEAR(verdict.areas.at(0) / units / units, slab, slab * 1e-6) << c.name;
    }
}

// ---------------------------------------------------------------------------------------------
// The smallest tolerance.

namespace limit {

/// A slab with a column through it and a beam in it: every member meets the others.
Model SlabColumnBeam(double tolerance) {
    Building building;
    building.tolerance = tolerance;
    building.pieces = {{Member::kArea, Box(0, 0, 4, 3, 0), {}, 1},
                       {Member::kLine, {{1, 1, -3}, {1, 1, 3}}, {}, 1},
                       {Member::kLine, {{0, 2, 0}, {4, 2, 0}}, {}, 1}};
    return MakeModel(building);
}

/// What the mesher writes into a member, all of which must be as the host left it.
bool Untouched(const Model& model, const Model& pristine) {
    for (std::size_t i = 0; i < model.members.size(); ++i) {
        const Member& m = model.members[i];
        const Member& p = pristine.members[i];
        if (!m.regions.empty() || !m.offsetRegions.empty() || !m.fullKeys.empty() ||
            !m.coarseKeys.empty() || !m.offsetKeys.empty() || !m.cutouts.empty() ||
            !m.rigidCutouts.empty() || !m.potentialVertices.empty() ||
            !m.potentialSegments.empty() || !(m.poly.vertices == p.poly.vertices) ||
            m.originalArea != 0)
            return false;
    }
    return true;
}

using Meshes = std::map<unsigned int, std::array<Mesh3D, 3>>;

bool SameMeshes(const Meshes& a, const Meshes& b) {
    if (a.size() != b.size()) return false;
    for (const auto& [id, slots] : a) {
        const auto found = b.find(id);
        if (found == b.end()) return false;
        for (int s = 0; s < 3; ++s) {
            const Mesh3D& x = slots[s];
            const Mesh3D& y = found->second[s];
            if (!(x.vertices == y.vertices) || x.groups.size() != y.groups.size()) return false;
            for (const auto& [key, group] : x.groups) {
                const auto other = y.groups.find(key);
                if (other == y.groups.end() || group.elements != other->second.elements)
                    return false;
            }
        }
    }
    return true;
}

Meshes FreshRun(double tolerance) {
    Model model = SlabColumnBeam(tolerance);
    Mesher mesher;
    mesher.quick = false;
    return ModelMesher(tolerance).Mesh(model, mesher);
}

}  // namespace limit

TEST(HostJunctions, ToleranceBelowTheLimitIsRefusedBeforeAnythingChanges) {
    using namespace limit;
    const double limit = ModelMesher::kSmallestTolerance;
    const double below[] = {
        std::nextafter(limit, 0.0), limit * 0.9, limit / 5, 1e-9, 0, -1e-3, NaNQuiet()};
    const Meshes expected = FreshRun(limit);
    for (double tolerance : below) {
        SCOPED_TRACE(tolerance);
        // The mesher's own tolerance.
        {
            Model model = SlabColumnBeam(limit);
            const Model pristine = model;
            Mesher mesher;
            mesher.quick = false;
            EXPECT_THROW(ModelMesher(tolerance).Mesh(model, mesher), std::invalid_argument);
            EXPECT_TRUE(Untouched(model, pristine));
            // Both can be used again, and give what a fresh pair gives.
            EXPECT_TRUE(SameMeshes(ModelMesher(limit).Mesh(model, mesher), expected));
        }
        // A member's, where it meets others; each kind of member in turn.
        for (std::size_t which = 0; which < 3; ++which) {
            Model model = SlabColumnBeam(limit);
            model.members[which].tolerance = tolerance;
            const Model pristine = model;
            Mesher mesher;
            mesher.quick = false;
            EXPECT_THROW(ModelMesher(limit).Mesh(model, mesher), std::invalid_argument) << which;
            EXPECT_TRUE(Untouched(model, pristine)) << which;
        }
    }
}

TEST(HostJunctions, ToleranceAtTheLimitJoinsInEveryUnit) {
    using namespace limit;
    const double limit = ModelMesher::kSmallestTolerance;
    EXPECT_FALSE(FreshRun(limit).empty());
    EXPECT_FALSE(FreshRun(std::nextafter(limit, 1.0)).empty());
    // Quick mode joins nothing, so any tolerance serves it.
    // The slab is 4 x 3 at size 1, the column 6 long and the beam 4 long across the slab.
    const auto expectMeshes = [](const Meshes& meshes, std::size_t columnElements,
                                 std::size_t beamElements) {
        ASSERT_EQ(meshes.size(), 3);
        EXPECT_NEAR(meshes.at(0)[0].SurfaceArea(), 12, 1e-9);
        EXPECT_THAT(meshes.at(1)[0].groups.at(0).elements, testing::SizeIs(columnElements));
        EXPECT_THAT(meshes.at(2)[0].groups.at(0).elements, testing::SizeIs(beamElements));
    };
    {
        Model model = SlabColumnBeam(limit / 5);
        Mesher mesher;
        expectMeshes(ModelMesher(limit / 5).Mesh(model, mesher), 1, 1);  // lines undivided
    }
    // A member that meets nothing may have any tolerance.
    Model model = SlabColumnBeam(limit);
    model.members[2].intersect = false;
    model.members[2].tolerance = limit / 10;
    Mesher mesher;
    mesher.quick = false;
    const Meshes meshes = ModelMesher(limit).Mesh(model, mesher);
    expectMeshes(meshes, 6, 4);
    EXPECT_EQ(meshes.at(0)[0].groups.at(0).elements.size(), 12);
    // The limit in metres, millimetres and kilometres, turned and far out: junctions are closed.
    for (double units : {1.0, 1000.0, 0.001}) {
        Building building;
        building.tolerance = limit;
        building.placement = {0.7, 0.3, P3{3e3, -2e3, 50} * units, units};
        building.pieces = {{Member::kArea, Box(0, 0, 4, 3, 0), {}, 0.6},
                           {Member::kArea, {{0, 0, 0}, {4, 0, 0}, {4, 0, 3}, {0, 0, 3}}, {}, 0.7},
                           {Member::kLine, {{1.3, 1.1, -3}, {1.3, 1.1, 3}}, {}, 0.45},
                           {Member::kLine, {{0, 2.2, 0}, {4, 0.4, 0}}, {}, 0.5},
                           {Member::kLine, {{0, 0, 0}, {4, 0, 3}}, {}, 0.5}};
        building.name = "units/m " + std::to_string(units);
        const Verdict verdict = Judge(building);
        EXPECT_TRUE(verdict.Sound() && verdict.listed == 0) << Report(building, verdict);
        EXPECT_EQ(verdict.meeting,
                  5);  // The slab with each of the others, the brace with the wall.
    }
}

/// Three lines pass within a little more than the tolerance of one another near one place, in
/// km. Each line takes the others' nodes in every segment near them, so they fold each other back
/// and forth, doubling in every round: the mesher never finished. It ends now, and what it cannot
/// join it lists.
TEST(HostJunctions, LinesThatPassCloseBesideEachOtherEnd) {
    Building building;
    building.tolerance = 5e-6;
    building.placement = {3.5083024051778793, 0.20618703580304287, P3{0, 0, 0}, 0.001};
    building.pieces = {{Member::kLine,
                        {{5.1720700454980078, 3.7405381852809647, 0.11715609000119886},
                         {4.2556535417652643, 4.3612439939487162, 1.0530110638795742}},
                        {},
                        0.78546796207408254},
                       {Member::kLine,
                        {{4.5464346544550525, 4.1642925805223383, 0.75606207887964028},
                         {4.4299582289942734, 4.9044529632648626, 0}},
                        {},
                        0.53144801439389244},
                       {Member::kLine,
                        {{4.5458534528599843, 4.1679858806331049, 0.75228943145783944},
                         {5.3483254210284192, 2.5721063275387435, -0.6190898329763026}},
                        {},
                        0.5533215969274432}};
    building.name = "three lines in km";
    const Verdict verdict = Judge(building);
    EXPECT_TRUE(verdict.Sound()) << Report(building, verdict);
}

// ---------------------------------------------------------------------------------------------
// Terrain bodies, judged against the prism that they must fill.

namespace terrain {

struct Tin {
    std::map<int, Vec3<double>> points;
    std::vector<std::array<int, 3>> triangles;
};

/// An n by n grid of points on a 1 m grid with heights in quarter metres, so that every volume
/// is exact, triangulated with the diagonals at random; ids from `ids`, in any order.
Tin Grid(int n, std::vector<int> ids, std::mt19937& dice) {
    std::shuffle(ids.begin(), ids.end(), dice);
    Tin tin;
    auto id = [&](int i, int j) { return ids[static_cast<std::size_t>(j * n + i)]; };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            tin.points[id(i, j)] = {static_cast<double>(i), static_cast<double>(j),
                                    0.25 * (dice() % 12)};
    for (int j = 0; j + 1 < n; ++j) {
        for (int i = 0; i + 1 < n; ++i) {
            const int a = id(i, j), b = id(i + 1, j), c = id(i + 1, j + 1), d = id(i, j + 1);
            if (dice() % 2) {
                tin.triangles.push_back({a, b, c});
                tin.triangles.push_back({a, c, d});
            } else {
                tin.triangles.push_back({a, b, d});
                tin.triangles.push_back({b, c, d});
            }
        }
    }
    return tin;
}

/// Between the terrain and the base: each triangle's plan area times its mean height.
double PrismVolume(const Tin& tin, double base) {
    double volume = 0;
    for (const auto& t : tin.triangles) {
        const P3 a = tin.points.at(t[0]), b = tin.points.at(t[1]), c = tin.points.at(t[2]);
        const double plan = std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
        volume += plan * ((a.z - base) + (b.z - base) + (c.z - base)) / 3;
    }
    return volume;
}

/// Each undirected edge in exactly two faces: closed and conforming.
std::string OpenEdges(const std::vector<std::array<unsigned int, 3>>& faces) {
    std::map<std::pair<unsigned int, unsigned int>, int> uses;
    for (const auto& f : faces)
        for (int k = 0; k < 3; ++k)
            ++uses[std::minmax(f[k], f[(k + 1) % 3])];
    std::string faults;
    for (const auto& [edge, count] : uses)
        if (count != 2)
            faults += " (" + std::to_string(edge.first) + ", " + std::to_string(edge.second) + ")";
    return faults;
}

/// Directed edges that two faces share: where the winding turns over.
std::string WindingFaults(const std::vector<std::array<unsigned int, 3>>& faces) {
    std::map<std::pair<unsigned int, unsigned int>, int> directed;
    for (const auto& f : faces)
        for (int k = 0; k < 3; ++k)
            ++directed[{f[k], f[(k + 1) % 3]}];
    std::string faults;
    for (const auto& [edge, count] : directed)
        if (count != 1)
            faults += " (" + std::to_string(edge.first) + ", " + std::to_string(edge.second) + ")";
    return faults;
}

/// The volume that the faces enclose, by the divergence theorem, once they are wound one way: each
/// face is turned, if need be, to agree with a neighbour that was settled before it.
double EnclosedVolume(const Model& model, std::vector<std::array<unsigned int, 3>> faces) {
    std::map<std::pair<unsigned int, unsigned int>, std::vector<std::size_t>> byEdge;
    for (std::size_t i = 0; i < faces.size(); ++i)
        for (int k = 0; k < 3; ++k)
            byEdge[std::minmax(faces[i][k], faces[i][(k + 1) % 3])].push_back(i);
    auto hasDirected = [](const std::array<unsigned int, 3>& f, unsigned int u, unsigned int v) {
        for (int k = 0; k < 3; ++k)
            if (f[k] == u && f[(k + 1) % 3] == v) return true;
        return false;
    };
    std::vector<bool> settled(faces.size(), false);
    std::vector<std::size_t> queue{0};
    settled[0] = true;
    while (!queue.empty()) {
        const std::size_t i = queue.back();
        queue.pop_back();
        for (int k = 0; k < 3; ++k) {
            const unsigned int u = faces[i][k], v = faces[i][(k + 1) % 3];
            for (std::size_t j : byEdge[std::minmax(u, v)]) {
                if (settled[j]) continue;
                if (hasDirected(faces[j], u, v)) std::swap(faces[j][1], faces[j][2]);
                settled[j] = true;
                queue.push_back(j);
            }
        }
    }
    double six = 0;
    for (const auto& f : faces) {
        const P3 a = model.nodes.at(f[0]).position, b = model.nodes.at(f[1]).position,
                 c = model.nodes.at(f[2]).position;
        six += Dot(a, Cross(b, c));
    }
    return std::abs(six) / 6;
}

}  // namespace terrain

TEST(HostTerrain, BaseNodesNeverTakeAnIdThatIsInUseAndTheBodyFillsThePrism) {
    using namespace terrain;
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    const int n = 4;  // 16 points
    std::mt19937 dice(17);
    auto run = [&](int from, int step) {
        std::vector<int> ids;
        for (int k = 0; k < n * n; ++k)
            ids.push_back(
                static_cast<int>(static_cast<long long>(from) + static_cast<long long>(k) * step));
        return ids;
    };
    std::vector<std::pair<std::string, std::vector<int>>> cases = {
        {"0 up", run(0, 1)},
        {"negative", run(-16, 1)},
        {"mixed", run(-8, 1)},
        {"near the largest", run(kMax - 15, 1)},
        {"near the least", run(kMin, 1)},
        {"both ends",
         [&] {
             auto ids = run(kMin, 1);
             for (int k = 0; k < 8; ++k)
                 ids[static_cast<std::size_t>(k)] = kMax - k;
             return ids;
         }()},
        {"sparse mixed", run(-700001, 93337)},
        {"-1 and its unsigned twin's neighbours",
         {-1, -2, -3, -4, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    };
    for (const auto& [name, ids] : cases) {
        for (int existing = 0; existing < 3; ++existing) {
            SCOPED_TRACE(name + ", model nodes " + std::to_string(existing));
            const Tin tin = Grid(n, ids, dice);
            const double base = -2.5;
            Model model;
            // Nodes that the model already has: none, those at the ids that the plain rule would
            // give, or a first body from the same terrain.
            std::map<unsigned int, Vertex_3D> before;
            if (existing == 1) {
                const long long most = std::max(tin.points.rbegin()->first, 0);
                const long long least = std::min(tin.points.begin()->first, 0);
                const auto offset = static_cast<unsigned int>(most - least + 1);
                for (const auto& [id, p] : tin.points) {
                    const unsigned int taken = static_cast<unsigned int>(id) + offset;
                    before[taken] = Vertex_3D({-99, -99, -99}, 1);
                    before[static_cast<unsigned int>(id) + 1u] = Vertex_3D({-98, -98, -98}, 1);
                }
                for (const auto& [id, p] : tin.points)
                    before.erase(static_cast<unsigned int>(id));
                model.nodes = before;
            }
            if (existing == 2) {
                Member first = Helpers::CreateMember(7, 1, 1e-3);
                Helpers::CreateMeshFromTINSurface(model, first, tin.points, tin.triangles, base - 1,
                                                  1);
                before = model.nodes;
                for (const auto& [id, p] : tin.points)
                    before.erase(static_cast<unsigned int>(id));
            }
            Member member = Helpers::CreateMember(1, 1, 1e-3);
            Helpers::CreateMeshFromTINSurface(model, member, tin.points, tin.triangles, base, 1);
            // Terrain points keep their ids and places; other nodes are left alone.
            for (const auto& [id, p] : tin.points) {
                const auto found = model.nodes.find(static_cast<unsigned int>(id));
                ASSERT_NE(found, model.nodes.end()) << id;
                EXPECT_EQ(found->second.position, p) << id;
            }
            for (const auto& [id, v] : before) {
                const auto found = model.nodes.find(id);
                ASSERT_NE(found, model.nodes.end()) << id;
                EXPECT_EQ(found->second.position, v.position) << "node " << id << " was replaced";
            }
            // Base nodes: one under each terrain point, on the base, at new ids.
            std::set<unsigned int> terrainIds, baseIds;
            for (const auto& [id, p] : tin.points)
                terrainIds.insert(static_cast<unsigned int>(id));
            for (const auto& f : member.faces)
                for (unsigned int id : f)
                    if (!terrainIds.count(id)) baseIds.insert(id);
            EXPECT_EQ(baseIds.size(), tin.points.size());
            for (unsigned int id : baseIds) {
                EXPECT_FALSE(before.count(id)) << "base node " << id << " took a node of the model";
                const auto found = model.nodes.find(id);
                ASSERT_NE(found, model.nodes.end()) << id;
                EXPECT_EQ(found->second.position.z, base) << id;
            }
            EXPECT_EQ(OpenEdges(member.faces), "");
            EXPECT_NEAR(EnclosedVolume(model, member.faces), PrismVolume(tin, base), 1e-9);
        }
    }
}

TEST(HostTerrain, ATriangleOverAMissingPointChangesNothing) {
    Model model;
    model.nodes[9] = Vertex_3D({1, 2, 3}, 1);
    const auto before = model.nodes;
    Member member = Helpers::CreateMember(1, 1, 1e-3);
    EXPECT_THROW(Helpers::CreateMeshFromTINSurface(
                     model, member, {{-1, {0, 0, 1}}, {2, {1, 0, 1}}, {3, {0, 1, 1}}},
                     {{-1, 2, 3}, {2, 3, 4}}, 0, 1),
                 std::out_of_range);
    EXPECT_EQ(model.nodes, before);
    EXPECT_TRUE(member.faces.empty());
}

TEST(HostTerrain, ABoxReplacesNoNodeAndFillsItsCells) {
    const std::vector<std::vector<unsigned int>> existing = {
        {}, {0, 1, 2, 3, 10}, {7}, {0, 4294967295u}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}};
    for (const auto& ids : existing) {
        Model model;
        for (unsigned int id : ids)
            model.nodes[id] = Vertex_3D({-9, -9, static_cast<double>(id)}, 1);
        const auto before = model.nodes;
        Member member = Helpers::CreateMember(1, 1, 1e-3);
        Helpers::CreateAxisAlignedMesh(model, member, {2, 1, 3}, {0.5, 2, 0.25}, {1, 2, 3}, 1);
        for (const auto& [id, v] : before) {
            EXPECT_EQ(model.nodes.at(id).position, v.position) << "node " << id << " was replaced";
        }
        EXPECT_EQ(model.nodes.size(), before.size() + 3 * 2 * 4);
        EXPECT_EQ(terrain::OpenEdges(member.faces), "");
        EXPECT_EQ(terrain::WindingFaults(member.faces), "");
        EXPECT_NEAR(terrain::EnclosedVolume(model, member.faces), 1.0 * 2 * 0.75, 1e-12);
    }
}

TEST(HostTerrain, TheFacesOfATerrainBodyAreWoundOneWay) {
    // One triangle over a base: its top, its base and three walls.
    Model model;
    Member member = Helpers::CreateMember(1, 1, 1e-3);
    Helpers::CreateMeshFromTINSurface(
        model, member, {{1, {0, 0, 1}}, {2, {1, 0, 1}}, {3, {0, 1, 1}}}, {{1, 2, 3}}, 0, 1);
    EXPECT_EQ(terrain::OpenEdges(member.faces), "");
    EXPECT_EQ(terrain::WindingFaults(member.faces), "");
}

}  // namespace
}  // namespace Korva::Util::Mesh
