#include "kvutil/mesh/private/Junctions.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "kvutil/mesh/private/Box.h"
#include "kvutil/mesh/private/Frame.h"
#include "kvutil/mesh/private/Lists.h"
#include "kvutil/mesh/private/MemberRegions.h"
#include "kvutil/mesh/private/MeshSize.h"
#include "kvutil/mesh/private/Parallel.h"
#include "kvutil/mesh/private/Proximity.h"
#include "kvutil/mesh/private/RegionIndex.h"
#include "kvutil/mesh/private/SegmentOverlap.h"
#include "meshkit/LineMesher.h"

namespace Korva::Util::Mesh {
namespace {

/// Buildings settle in a handful of rounds. The limit is for elements as small as the tolerance.
constexpr int kMostRounds = 100;

/// The most vertices that a line takes from its neighbours. Lines that pass each other a little
/// more than the tolerance apart can fold each other back and forth, doubling in every round; past
/// this the line takes no more, and what stays open is found by the check of the finished meshes.
constexpr std::size_t kMostAdoptedVertices = 1000;

/// Two sides may differ in length by up to the tolerance, and so round to different numbers of
/// elements. Both then shrink their sizes by this factor, which takes them off the threshold.
constexpr double kNudge = 0.97;

/// How an edge will be divided.
struct Division {
    std::array<double, 2> sizes;  ///< At its ends; infinite for none.
    std::size_t count;

    bool operator==(const Division&) const = default;
};

/// `scale` turns the sizes into the units of `length`.
Division Divide(double length, const std::array<double, 2>& sizes, double scale) {
    return {{Demand(sizes[0]), Demand(sizes[1])},
            MeshKit::CountLineElements(length, scale * sizes[0], scale * sizes[1])};
}

/// Unlike sizes still give the same nodes if they give as many and are graded alike.
bool SameNodes(const Division& a, const Division& b) {
    constexpr double kSameGrading = 1e-7;

    if (a.count != b.count) return false;
    const auto grading = [](const Division& d) { return d.sizes[1] / d.sizes[0]; };
    return a.count == 1 || std::abs(grading(a) / grading(b) - 1) < kSameGrading;
}

/// The sizes that an edge must take to agree with a neighbour's, unless it agrees or has them.
std::optional<std::array<double, 2>> SizesToAgree(const Division& own, const Division& other) {
    if (SameNodes(own, other)) return std::nullopt;
    if (own.sizes == other.sizes) return std::array{own.sizes[0] * kNudge, own.sizes[1] * kNudge};

    const std::array sizes{std::min(own.sizes[0], other.sizes[0]),
                           std::min(own.sizes[1], other.sizes[1])};
    return sizes != own.sizes ? std::optional(sizes) : std::nullopt;
}

void Limit(double& size, double limit) {
    if (limit < Demand(size)) size = limit;
}

/// What a region or a line shows its neighbours.
struct Skeleton {
    struct Edge {
        std::array<Vec3<double>, 2> ends;
        Division division;

        bool operator==(const Edge&) const = default;
    };

    std::vector<Vec3<double>> vertices;
    std::vector<Edge> edges;

    bool operator==(const Skeleton&) const = default;
};

/// A skeleton's vertices and edges by where they lie, so that a small neighbour looks only at what
/// is near it rather than at the whole of a large one. It lists candidates: the caller still asks
/// its own exact questions of each, in the skeleton's order.
class SkeletonIndex {
public:
    SkeletonIndex() = default;

    explicit SkeletonIndex(const Skeleton& skeleton) {
        if (skeleton.vertices.size() + skeleton.edges.size() < kFewItems) return;
        for (const Vec3<double>& vertex : skeleton.vertices) {
            m_bounds.Include(vertex);
        }
        for (const Skeleton::Edge& edge : skeleton.edges) {
            m_bounds.Include(edge.ends[0]);
            m_bounds.Include(edge.ends[1]);
        }
        ChooseCells(skeleton.vertices.size() + skeleton.edges.size());
        m_vertices = Bucket(skeleton.vertices.size(), [&](std::size_t i) {
            return Box::Round(skeleton.vertices[i], skeleton.vertices[i]);
        });
        m_edges = Bucket(skeleton.edges.size(), [&](std::size_t i) {
            return Box::Round(skeleton.edges[i].ends[0], skeleton.edges[i].ends[1]);
        });
        m_indexed = true;
    }

    /// In ascending order: every vertex in `box`, and maybe others; all of them if unindexed.
    std::vector<int> VerticesIn(const Box& box, std::size_t count) const {
        return Search(m_vertices, box, count);
    }

    /// In ascending order: every edge whose box meets `box`, and maybe others.
    std::vector<int> EdgesMeeting(const Box& box, std::size_t count) const {
        return Search(m_edges, box, count);
    }

private:
    /// Below this many vertices and edges, a look at each is cheaper than the index.
    static constexpr std::size_t kFewItems = 64;
    /// An edge that spans more cells than this goes into a list that every search takes.
    static constexpr long long kMostCellsOfAnItem = 64;

    using Cell = std::array<long long, 3>;
    struct Range {
        Cell low;
        Cell high;
    };

    /// Items in cells, as offsets into one list, and those too wide for the cells.
    struct Buckets {
        std::vector<std::size_t> starts;  ///< Of each cell in `items`, and the end.
        std::vector<int> items;
        std::vector<int> wide;

        std::vector<int> In(const SkeletonIndex& index, const Range& range) const {
            std::vector<int> found = wide;
            for (long long x = range.low[0]; x <= range.high[0]; ++x) {
                for (long long y = range.low[1]; y <= range.high[1]; ++y) {
                    for (long long z = range.low[2]; z <= range.high[2]; ++z) {
                        const std::size_t cell = index.Flat({x, y, z});
                        found.insert(found.end(), items.begin() + starts[cell],
                                     items.begin() + starts[cell + 1]);
                    }
                }
            }
            std::sort(found.begin(), found.end());
            found.erase(std::unique(found.begin(), found.end()), found.end());
            return found;
        }
    };

    std::vector<int> Search(const Buckets& buckets, const Box& box, std::size_t count) const {
        if (!m_indexed) return All(count);
        const Range range = CellsOf(box);
        if (static_cast<std::size_t>(CellCount(range)) > count) return All(count);
        return buckets.In(*this, range);
    }

    static std::vector<int> All(std::size_t count) {
        std::vector<int> all(count);
        for (std::size_t i = 0; i < count; ++i) {
            all[i] = static_cast<int>(i);
        }
        return all;
    }

    /// About one cell for each item, cubes as far as the extent allows.
    void ChooseCells(std::size_t items) {
        const Vec3<double> extent = m_bounds.high - m_bounds.low;
        const std::array lengths{extent.x, extent.y, extent.z};
        const double largest = std::max({extent.x, extent.y, extent.z});
        double volume = 1;
        int axes = 0;
        for (const double length : lengths) {
            if (length > largest * 1e-6) {
                volume *= length;
                ++axes;
            }
        }
        const double size =
            axes == 0 ? 1 : std::pow(volume / static_cast<double>(items), 1.0 / axes);
        for (int k = 0; k < 3; ++k) {
            m_cellSize[k] = std::max(size, lengths[k] / static_cast<double>(items));
            if (!(m_cellSize[k] > 0)) m_cellSize[k] = 1;
            m_counts[k] = 1 + static_cast<long long>(std::floor(lengths[k] / m_cellSize[k]));
        }
    }

    long long Along(double value, int k) const {
        const std::array lows{m_bounds.low.x, m_bounds.low.y, m_bounds.low.z};
        const double cell = std::floor((value - lows[k]) / m_cellSize[k]);
        if (std::isnan(cell)) return 0;
        return static_cast<long long>(std::clamp(cell, 0.0, static_cast<double>(m_counts[k] - 1)));
    }

    Range CellsOf(const Box& box) const {
        return {{Along(box.low.x, 0), Along(box.low.y, 1), Along(box.low.z, 2)},
                {Along(box.high.x, 0), Along(box.high.y, 1), Along(box.high.z, 2)}};
    }

    std::size_t Flat(const Cell& cell) const {
        return static_cast<std::size_t>((cell[0] * m_counts[1] + cell[1]) * m_counts[2] + cell[2]);
    }

    static long long CellCount(const Range& range) {
        long long count = 1;
        for (int k = 0; k < 3; ++k) {
            count *= range.high[k] - range.low[k] + 1;
        }
        return count;
    }

    template <class BoxOf>
    Buckets Bucket(std::size_t count, const BoxOf& boxOf) const {
        Buckets buckets;
        const auto cells = static_cast<std::size_t>(m_counts[0] * m_counts[1] * m_counts[2]);
        std::vector<Range> ranges;
        std::vector<std::size_t> sizes(cells + 1, 0);
        for (std::size_t i = 0; i < count; ++i) {
            const Range range = CellsOf(boxOf(i));
            ranges.push_back(range);
            if (CellCount(range) > kMostCellsOfAnItem) {
                buckets.wide.push_back(static_cast<int>(i));
                continue;
            }
            ForEachCell(range, [&](std::size_t cell) { ++sizes[cell + 1]; });
        }
        for (std::size_t c = 0; c < cells; ++c) {
            sizes[c + 1] += sizes[c];
        }
        buckets.starts = sizes;
        buckets.items.resize(sizes[cells]);
        for (std::size_t i = 0; i < count; ++i) {
            if (CellCount(ranges[i]) > kMostCellsOfAnItem) continue;
            ForEachCell(ranges[i], [&](std::size_t cell) {
                buckets.items[sizes[cell]++] = static_cast<int>(i);
            });
        }
        return buckets;
    }

    template <class Visit>
    void ForEachCell(const Range& range, const Visit& visit) const {
        for (long long x = range.low[0]; x <= range.high[0]; ++x) {
            for (long long y = range.low[1]; y <= range.high[1]; ++y) {
                for (long long z = range.low[2]; z <= range.high[2]; ++z) {
                    visit(Flat({x, y, z}));
                }
            }
        }
    }

    bool m_indexed = false;
    Box m_bounds;
    std::array<double, 3> m_cellSize{1, 1, 1};
    std::array<long long, 3> m_counts{1, 1, 1};
    Buckets m_vertices;
    Buckets m_edges;
};

/// A region or a line.
class Part {
public:
    virtual ~Part() = default;

    virtual Skeleton Describe() const = 0;
    /// These two do nothing with what does not lie on the part.
    virtual void AdoptVertex(const Vec3<double>& position) = 0;
    virtual void AdoptEdge(const Skeleton::Edge& edge) = 0;
    /// For an edge of `owner` that may pass the part between the vertices of both.
    virtual void AdoptCrossing(const Skeleton::Edge& /*edge*/, const Skeleton& /*owner*/,
                               const SkeletonIndex& /*ownerIndex*/) {}
    /// Mends what the part's own geometry gets wrong.
    virtual void Tidy() {}
};

class RegionPart : public Part {
public:
    RegionPart(MeshRegion& region, const Frame& frame, long long largestOffset)
        : m_region(region), m_frame(frame), m_largestOffset(largestOffset) {}

    Skeleton Describe() const override {
        Skeleton skeleton;
        skeleton.vertices = Map(UsedVertices(), [this](int index) { return Position(index); });
        for (const auto& [a, b] : GraphEdges(m_region)) {
            skeleton.edges.push_back({{Position(a), Position(b)}, DivisionOf(a, b)});
        }
        return skeleton;
    }

    void AdoptVertex(const Vec3<double>& position) override {
        Index();
        if (InPlane(position) && VertexAt(position) < 0) {
            m_region.AddFreePoint({m_frame.ToPlane(position), m_region.meshSize});
        }
    }

    void AdoptEdge(const Skeleton::Edge& edge) override {
        if (!InPlane(edge.ends[0]) || !InPlane(edge.ends[1])) return;
        Index();
        const int a = VertexAt(edge.ends[0]);
        const int b = VertexAt(edge.ends[1]);
        if (a < 0 || b < 0 || a == b) return;

        std::vector<Vertex_2D>& vertices = m_region.vertices;
        if (!m_region.EdgeExistsBetween(a, b)) {
            if (m_region.PointIsOnArea(m_frame.ToPlane((edge.ends[0] + edge.ends[1]) / 2.0))) {
                m_region.AddSegment(
                    MeshRegion::Polyline{{vertices[a].position, m_region.meshSize},
                                         {vertices[b].position, m_region.meshSize}});
            }
        } else if (const auto sizes = SizesToAgree(DivisionOf(a, b), edge.division)) {
            Limit(vertices[a].meshSize, (*sizes)[0]);
            Limit(vertices[b].meshSize, (*sizes)[1]);
        }
    }

    /// A vertex near the tip of a thin wedge lies on both its sides, but was inserted into one.
    /// The other side would be meshed as a second edge, a hair away from the first.
    void Tidy() override {
        m_index.reset();
        const std::vector<int> used = UsedVertices();
        std::vector<MeshRegion::IndexPair>& segments = m_region.segments;
        std::vector<MeshRegion::IndexPair> halves;
        // The vertices near each segment, from an index of the region that only its vertices
        // need to be right in; of those passed, the first in the order of `used` splits it.
        const RegionIndex near(m_region);
        std::erase_if(segments, [&](const MeshRegion::IndexPair& segment) {
            int passed = -1;
            near.VisitVerticesAlong(Point(segment[0]), Point(segment[1]), [&](int index) {
                if ((passed < 0 || index < passed) &&
                    std::binary_search(used.begin(), used.end(), index) &&
                    PointNearSegment(Point(index), Point(segment[0]), Point(segment[1]),
                                     m_region.toleranceSquared) == Place::Inside) {
                    passed = index;
                }
            });
            if (passed < 0) return false;
            halves.insert(halves.end(), {{segment[0], passed}, {passed, segment[1]}});
            return true;
        });
        for (const MeshRegion::IndexPair& half : halves) {
            m_region.AddSegment(half);
        }
    }

private:
    /// Until `Tidy`, which changes the segments directly, the region answers from an index.
    void Index() {
        if (!m_index) m_index.emplace(m_region);
    }

    std::vector<int> UsedVertices() const {
        std::vector<int> used = m_region.freePoints;
        for (const auto& [a, b] : GraphEdges(m_region)) {
            used.insert(used.end(), {a, b});
        }
        std::sort(used.begin(), used.end());
        used.erase(std::unique(used.begin(), used.end()), used.end());
        return used;
    }

    const IntPoint& Point(int index) const { return m_region.vertices[index].position; }

    Vec3<double> Position(int index) const { return m_frame.ToModel(Point(index)); }

    bool InPlane(const Vec3<double>& position) const {
        return m_frame.GridOffset(position) <= m_largestOffset;
    }

    int VertexAt(const Vec3<double>& position) const {
        int index = -1;
        m_region.VertexExistsAt(m_frame.ToPlane(position), index);
        return index;
    }

    Division DivisionOf(int a, int b) const {
        const Vertex_2D& from = m_region.vertices[a];
        const Vertex_2D& to = m_region.vertices[b];
        return Divide(Distance(from.position, to.position), {from.meshSize, to.meshSize},
                      kGridScale);
    }

    MeshRegion& m_region;
    Frame m_frame;
    long long m_largestOffset;
    std::optional<IndexedRegion> m_index;
};

class LinePart : public Part {
public:
    LinePart(Poly3D& poly, double tolerance, double largestGap)
        : m_poly(poly),
          m_tolerance(tolerance),
          m_largestGap(largestGap),
          m_mostVertices(poly.vertices.size() + kMostAdoptedVertices) {}

    Skeleton Describe() const override {
        Skeleton skeleton;
        for (const auto& [a, b] : m_poly.Segments()) {
            if (skeleton.vertices.empty()) skeleton.vertices.push_back(a->position);
            skeleton.vertices.push_back(b->position);
            skeleton.edges.push_back({{a->position, b->position}, DivisionOf(*a, *b)});
        }
        return skeleton;
    }

    // Both go through every segment, since a ring beam or a folded line comes to a point twice.

    void AdoptVertex(const Vec3<double>& position) override {
        std::vector<Vertex_poly3D>& vertices = m_poly.vertices;
        for (std::size_t k = 1; k < vertices.size() && vertices.size() < m_mostVertices; ++k) {
            const Vertex_poly3D& a = vertices[k - 1];
            const Vertex_poly3D& b = vertices[k];
            if (DistanceToSegment(position, a.position, b.position) < m_tolerance &&
                !IsAt(a, position) && !IsAt(b, position)) {
                vertices.insert(vertices.begin() + k, NodeBetween(a, b, position));
            }
        }
    }

    void AdoptEdge(const Skeleton::Edge& edge) override {
        std::vector<Vertex_poly3D>& vertices = m_poly.vertices;
        for (std::size_t k = 1; k < vertices.size(); ++k) {
            Vertex_poly3D& a = vertices[k - 1];
            Vertex_poly3D& b = vertices[k];
            Division other = edge.division;
            if (IsAt(a, edge.ends[1]) && IsAt(b, edge.ends[0])) {
                std::swap(other.sizes[0], other.sizes[1]);
            } else if (!IsAt(a, edge.ends[0]) || !IsAt(b, edge.ends[1])) {
                continue;
            }
            if (const auto sizes = SizesToAgree(DivisionOf(a, b), other)) {
                a.useMeshSize = true;
                Limit(a.meshSize, (*sizes)[0]);
                Limit(b.meshSize, (*sizes)[1]);
            }
        }
    }

    /// At a narrow angle a line can touch the edge of an area and yet pierce its plane well
    /// outside. A segment that is joined to the area at an end needs no further node.
    void AdoptCrossing(const Skeleton::Edge& edge, const Skeleton& owner,
                       const SkeletonIndex& ownerIndex) override {
        // The boxes only save work: with twice the distance as margin, rounding cannot make them
        // part what the exact tests would join.
        const auto joined = [&](const Vertex_poly3D& end) {
            if (DistanceToSegment(end.position, edge.ends[0], edge.ends[1]) < m_largestGap) {
                return true;
            }
            const Box near = Box::Round(end.position, end.position).Grown(2 * m_tolerance);
            const std::vector<int> candidates = ownerIndex.VerticesIn(near, owner.vertices.size());
            return std::any_of(candidates.begin(), candidates.end(),
                               [&](int vertex) { return IsAt(end, owner.vertices[vertex]); });
        };
        const Box reach = Box::Round(edge.ends[0], edge.ends[1]).Grown(2 * m_largestGap);
        for (std::size_t k = 1; k < m_poly.vertices.size(); ++k) {
            const Vertex_poly3D& a = m_poly.vertices[k - 1];
            const Vertex_poly3D& b = m_poly.vertices[k];
            if (!reach.Meets(Box::Round(a.position, b.position))) continue;
            const Approach approach =
                NearestApproach(a.position, b.position, edge.ends[0], edge.ends[1]);
            if (approach.distance < m_largestGap && !joined(a) && !joined(b)) {
                AdoptVertex((approach.points[0] + approach.points[1]) / 2.0);
            }
        }
    }

private:
    bool IsAt(const Vertex_poly3D& vertex, const Vec3<double>& position) const {
        return Norm(vertex.position - position) < m_tolerance;
    }

    /// With it, both halves of the segment are divided as the whole was.
    static Vertex_poly3D NodeBetween(const Vertex_poly3D& a, const Vertex_poly3D& b,
                                     const Vec3<double>& position) {
        const double t = NearestParameter(position, a.position, b.position);
        const bool sized = a.meshSize > 0 && b.meshSize > 0;
        Vertex_poly3D node({position, sized ? Interpolate(a.meshSize, b.meshSize, t) : 0},
                           Interpolate(a.lineMeshSize, b.lineMeshSize, t));
        node.useMeshSize = a.useMeshSize;
        node.isNode = true;
        return node;
    }

    static Division DivisionOf(const Vertex_poly3D& a, const Vertex_poly3D& b) {
        return Divide(Norm(b.position - a.position), SegmentSizes(a, b), 1);
    }

    Poly3D& m_poly;
    double m_tolerance;
    double m_largestGap;  ///< Between the line and an edge that it touches.
    std::size_t m_mostVertices;
};

/// Parts and who touches whom. In a round, each part reads only what its neighbours showed at the
/// end of the round before, so the parts work in parallel and in no particular order.
class Network {
public:
    /// `reach` is the farthest from the part that anything can touch it.
    void Add(std::unique_ptr<Part> part, double reach) {
        m_nodes.push_back({std::move(part), reach});
    }

    int Size() const { return static_cast<int>(m_nodes.size()); }

    /// Call once, after the parts are added and before they are connected.
    void Survey() {
        ParallelForEach(m_nodes, [](Node& node) {
            node.shown = node.part->Describe();
            node.index = SkeletonIndex(node.shown);
            for (const Vec3<double>& vertex : node.shown.vertices) {
                node.box.Include(vertex);
            }
            node.box = node.box.Grown(node.reach);
        });
    }

    void Connect(int a, int b) {
        if (!m_nodes[a].box.Meets(m_nodes[b].box)) return;
        m_nodes[a].neighbours.push_back(b);
        m_nodes[b].neighbours.push_back(a);
    }

    /// Connects the parts from `first` to before `last` with each other.
    void ConnectAll(int first, int last) {
        if (last - first < 2) return;
        std::vector<Box> boxes;
        for (int i = first; i < last; ++i) {
            boxes.push_back(m_nodes[i].box);
        }
        for (const auto& [a, b] : MeetingPairs(boxes)) {
            Connect(first + a, first + b);
        }
    }

    void Settle() {
        const auto changed = [](const Node& node) { return node.changed; };
        for (int round = 0;
             round < kMostRounds && std::any_of(m_nodes.begin(), m_nodes.end(), changed); ++round) {
            ParallelForEach(m_nodes, [this](Node& node) { Listen(node); });
            ParallelForEach(m_nodes, Show);
        }
    }

private:
    struct Node {
        std::unique_ptr<Part> part;
        double reach;
        Box box{};
        std::vector<int> neighbours{};
        Skeleton shown{};
        SkeletonIndex index{};  ///< Of `shown`.
        bool changed = true;    ///< In the last round.
        bool listened = false;  ///< In this round.
    };

    void Listen(Node& node) const {
        std::vector<const Node*> news;
        for (const int index : node.neighbours) {
            if (node.changed || m_nodes[index].changed) news.push_back(&m_nodes[index]);
        }
        node.listened = !news.empty();

        for (const Node* other : news) {
            const std::vector<Vec3<double>>& vertices = other->shown.vertices;
            for (const int i : other->index.VerticesIn(node.box, vertices.size())) {
                if (node.box.Contains(vertices[i])) node.part->AdoptVertex(vertices[i]);
            }
        }
        for (const Node* other : news) {
            const std::vector<Skeleton::Edge>& edges = other->shown.edges;
            for (const int i : other->index.EdgesMeeting(node.box, edges.size())) {
                const Skeleton::Edge& edge = edges[i];
                if (node.box.Contains(edge.ends[0]) && node.box.Contains(edge.ends[1])) {
                    node.part->AdoptEdge(edge);
                }
                if (node.box.Meets(Box::Round(edge.ends[0], edge.ends[1]))) {
                    node.part->AdoptCrossing(edge, other->shown, other->index);
                }
            }
        }
    }

    static void Show(Node& node) {
        node.changed = false;
        if (!node.listened) return;
        node.part->Tidy();
        Skeleton now = node.part->Describe();
        node.changed = now != node.shown;
        if (node.changed) {
            node.shown = std::move(now);
            node.index = SkeletonIndex(node.shown);
        }
    }

    std::vector<Node> m_nodes;
};

}  // namespace

void ConformJunctions(Model& model, const IntersectionQueue& pairs, const Tolerance& tolerance) {
    Network network;
    std::vector<int> firstPart;  // of each member, and the end
    for (Member& member : model.members) {
        firstPart.push_back(network.Size());
        const double reach = tolerance.length + member.tolerance;
        if (member.type == Member::kLine && member.intersect) {
            network.Add(std::make_unique<LinePart>(member.poly, member.tolerance, tolerance.length),
                        reach);
        } else if (member.type == Member::kArea) {
            for (MeshRegion& region : member.regions) {
                network.Add(std::make_unique<RegionPart>(region, Frame::Of(member), tolerance.grid),
                            reach);
            }
        }
    }
    firstPart.push_back(network.Size());
    network.Survey();

    for (std::size_t m = 0; m < model.members.size(); ++m) {
        network.ConnectAll(firstPart[m], firstPart[m + 1]);
    }
    for (const auto& [first, second] : pairs) {
        for (int a = firstPart[first]; a < firstPart[first + 1]; ++a) {
            for (int b = firstPart[second]; b < firstPart[second + 1]; ++b) {
                network.Connect(a, b);
            }
        }
    }
    network.Settle();
}

void ConformFaces(Member& volume) {
    Network network;
    for (std::size_t r = 0; r < volume.regions.size(); ++r) {
        network.Add(
            std::make_unique<RegionPart>(volume.regions[r], Frame::Of(volume.faceRecords[r]),
                                         ToGrid(volume.tolerance)),
            2 * volume.tolerance);
    }
    network.Survey();
    network.ConnectAll(0, network.Size());
    network.Settle();
}

}  // namespace Korva::Util::Mesh
