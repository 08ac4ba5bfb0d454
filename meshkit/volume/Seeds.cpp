/*
 * Proposes points at growing heights along the normal of each face, then keeps those with enough
 * room around them. A face's row ends at the first point that is too near the surface for its
 * height or not enclosed, so normals must point inward. The proposals of all faces are sorted by
 * room before the spacing check, which lets small faces place their seeds before sparser rows take
 * the space.
 */
#include "meshkit/volume/Seeds.h"

#include <map>
#include <utility>

#include "meshkit/volume/Cells.h"
#include "meshkit/volume/FaceSearch.h"

namespace Korva::MeshKit::Volume {
namespace {

// Lengths are in sizes of the face, or further from it in sizes that grow from layer to layer.

/// An apex takes the first height at which no other face is much nearer than its own.
constexpr double kApexHeights[] = {0.5, 0.35, 0.22};
constexpr double kApexRoom = 0.45;
constexpr double kTriangleHeight = 0.7;
constexpr double kRoom = 0.75;
constexpr double kGrowth = 1.3;
// A point's own face is about its height away, so at height 1 it is refused if another face lies
// within 0.8.
constexpr double kLeastDistanceShare = 0.8;

struct Candidate {
    Vec position;
    /// How near an earlier seed may be.
    double room;
};

void Propose(const Nodes& nodes, const Face& face, const FaceSearch& search,
             std::vector<Candidate>& candidates) {
    const Vec centre = Centre(nodes, face);
    const Vec normal = Unit(AreaVector(nodes, face));
    double size = FaceSize(nodes, face);
    if (size == 0) return;
    const auto propose = [&](double height, double room) {
        const Vec position = centre + normal * height;
        if (search.Distance(position) <= kLeastDistanceShare * height || !search.Encloses(position))
            return false;
        candidates.push_back({position, room});
        return true;
    };

    const auto proposeApex = [&](double height) {
        return propose(height * size, kApexRoom * size);
    };
    // The search stops at the first height that works, so a quad gets at most one apex, and the
    // last candidate is then this face's own.
    if (IsQuad(face) ? std::none_of(std::begin(kApexHeights), std::end(kApexHeights), proposeApex)
                     : !propose(kTriangleHeight * size, kRoom * size)) {
        return;
    }
    // A triangle of size 1 gets heights 0.7, 1.7, 3 and so on, with rooms 0.75, 0.975 and 1.2675.
    double height = Norm(candidates.back().position - centre);
    do {
        height += size;
        size *= kGrowth;
    } while (propose(height, kRoom * size));
}

/// Points in buckets, for questions about distances that never fall.
class SpacedPoints {
public:
    explicit SpacedPoints(Nodes points) : m_points(std::move(points)) {}

    void AddIfRoom(const Vec& point, double room) {
        // The bucket size starts at 0, so the first call, with its room above 0, must file the
        // initial points before `Bucket` divides by it. Doubling keeps rebuilds rare: room 0.45
        // gives buckets of 0.9, which last until a room exceeds that.
        if (room > m_bucketSize) Rebuild(2 * room);
        const GridIndex low = Bucket(point - Vec{room, room, room});
        const GridIndex high = Bucket(point + Vec{room, room, room});
        for (int i = low[0]; i <= high[0]; ++i) {
            for (int j = low[1]; j <= high[1]; ++j) {
                // Keys are ordered by i, j, then k, so this stretch of a column is one run of the
                // map.
                const auto end = m_buckets.upper_bound({i, j, high[2]});
                for (auto other = m_buckets.lower_bound({i, j, low[2]}); other != end; ++other) {
                    if (Norm(other->second - point) < room) return;
                }
            }
        }
        m_points.push_back(point);
        m_buckets.emplace(Bucket(point), point);
    }

    const Nodes& Points() const { return m_points; }

private:
    GridIndex Bucket(const Vec& point) const {
        const auto index = [&](double x) {
            constexpr double kLimit = 1e9;
            // Converting a double beyond the range of int is undefined. Points past the limit
            // share an outermost bucket, which does no harm as distances are measured exactly.
            return static_cast<int>(std::clamp(std::floor(x / m_bucketSize), -kLimit, kLimit));
        };
        return {index(point.x), index(point.y), index(point.z)};
    }

    void Rebuild(double bucketSize) {
        m_bucketSize = bucketSize;
        m_buckets.clear();
        for (const Vec& point : m_points) {
            m_buckets.emplace(Bucket(point), point);
        }
    }

    Nodes m_points;
    double m_bucketSize = 0;
    std::multimap<GridIndex, Vec> m_buckets;
};

}  // namespace

Nodes PlaceSeeds(const Nodes& nodes, const Faces& faces, const std::vector<NodeIndex>& innerNodes) {
    const FaceSearch search(nodes, faces);
    std::vector<Candidate> candidates;
    for (const Face& face : faces) {
        Propose(nodes, face, search, candidates);
    }
    // A candidate is tested against its own room only, so rising order keeps two seeds apart by
    // the larger of their rooms.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.room < b.room; });

    Nodes fixed;
    for (const NodeIndex node : innerNodes) {
        fixed.push_back(nodes[node]);
    }
    SpacedPoints seeds(fixed);
    for (const auto& [position, room] : candidates) {
        seeds.AddIfRoom(position, room);
    }
    // The inner nodes lead the list: they keep seeds away but are not returned.
    return {seeds.Points().begin() + std::ssize(fixed), seeds.Points().end()};
}

}  // namespace Korva::MeshKit::Volume
