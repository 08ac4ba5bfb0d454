#include "kvutil/mesh/private/Intersections.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>

#include <boost/dynamic_bitset.hpp>
#include <tbb/task_group.h>

#include "kvutil/mesh/private/Box.h"
#include "kvutil/mesh/private/Grid.h"
#include "kvutil/mesh/private/Junctions.h"
#include "kvutil/mesh/private/Lists.h"
#include "kvutil/mesh/private/Parallel.h"
#include "kvutil/mesh/private/PhaseClock.h"
#include "kvutil/mesh/private/RegionIndex.h"

namespace Korva::Util::Mesh {
namespace {

using Pair = IntersectionQueue::value_type;

struct IntersectionQueues {
    IntersectionQueue lineLine;
    IntersectionQueue areaLine;  ///< The area comes first.
    IntersectionQueue areaArea;
    IntersectionQueue areaCutter;  ///< Two areas, one of them a cutter.
};

/// A set of member indices.
class Set {
public:
    bool Contains(std::size_t index) const { return index < m_bits.size() && m_bits[index]; }

    void Add(std::size_t index) {
        if (index >= m_bits.size()) m_bits.resize(index + 1);
        m_bits.set(index);
    }

private:
    boost::dynamic_bitset<unsigned int> m_bits;
};

bool PolyMeetsPlane(const Member& area, const Member& line, double tolerance) {
    const std::vector<Vertex_poly3D>& vertices = line.poly.vertices;
    return std::any_of(vertices.begin(), vertices.end(), [&](const Vertex_poly3D& vertex) {
        const double offset = area.OffsetFromPoint(vertex.position);
        return std::abs(offset) < tolerance ||
               (offset > 0) != (area.OffsetFromPoint(vertices.front().position) > 0);
    });
}

bool SpheresApart(const Member& a, const Member& b) {
    const double reach =
        static_cast<double>(a.boundingRadius) + static_cast<double>(b.boundingRadius);
    return Norm(b.origin - a.origin) > reach / kGridScale;
}

/// Round the bounding sphere of a member that can meet others; else empty.
Box SphereBox(const Member& member) {
    if (!member.intersect || (member.type != Member::kLine && member.type != Member::kArea)) {
        return {};
    }
    if (std::isnan(Norm(member.origin))) return Box::Everything();
    return Box{member.origin, member.origin}.Grown(FromGrid(member.boundingRadius) + FromGrid(1));
}

Box GeometryBox(const Member& member, const Tolerance& tolerance) {
    Box box;
    for (const Vertex_poly3D& vertex : member.poly.vertices) {
        box.Include(vertex.position);
    }
    for (const MeshRegion& region : member.regions) {
        for (const Vertex_2D& vertex : region.vertices) {
            box.Include(member.to3D(vertex).position);
        }
    }
    return box.Grown(tolerance.length + member.tolerance);
}

IntersectionQueues GenerateIntersectionQueues(const Model& model, const Tolerance& tolerance) {
    const std::vector<Member>& members = model.members;
    const auto areaFirst = [&](int i, int j) {
        return members[i].type == Member::kArea ? Pair(i, j) : Pair(j, i);
    };
    // A slab's sphere reaches through many storeys; its box does not. A line's section reaches
    // beyond the line's box, so lines and areas are paired without.
    const auto boxes =
        ParallelMap(members, [&](const Member& m) { return GeometryBox(m, tolerance); });
    const auto mayMeet = [&](int i, int j) {
        const Member& a = members[i];
        const Member& b = members[j];
        if (a.type == b.type && !boxes[i].Meets(boxes[j])) return false;
        if ((a.cutter && b.cutter) || SpheresApart(a, b)) return false;
        if (a.type == b.type) return true;
        const auto [area, line] = areaFirst(i, j);
        return !members[area].cutter &&
               PolyMeetsPlane(members[area], members[line], tolerance.length);
    };

    IntersectionQueues queues;
    for (const auto& [i, j] : MeetingPairs(ParallelMap(members, SphereBox), mayMeet)) {
        const Member& a = members[i];
        const Member& b = members[j];
        if (a.type != b.type) {
            queues.areaLine.push_back(areaFirst(i, j));
        } else if (a.type == Member::kLine) {
            queues.lineLine.emplace_back(i, j);
        } else {
            (a.cutter || b.cutter ? queues.areaCutter : queues.areaArea).emplace_back(i, j);
        }
    }
    return queues;
}

/// The pairs in the order of greedy batches: the first batch takes, in queue order, each pair
/// that has no member in common with one that it took before, the next batch does the same with the
/// pairs that are left, and so on. A pair thus joins the first batch that neither of its members
/// is in yet.
IntersectionQueue InBatchOrder(const Model& model, const IntersectionQueue& queue) {
    std::vector<Set> batchesOf(model.members.size());
    // Of each member, the first batch that it is not in: all before it are taken.
    std::vector<std::size_t> firstFree(model.members.size(), 0);
    std::vector<std::size_t> batchOf(queue.size());
    std::size_t batches = 0;
    for (std::size_t k = 0; k < queue.size(); ++k) {
        const auto [a, b] = queue[k];
        std::size_t batch = std::max(firstFree[a], firstFree[b]);
        while (batchesOf[a].Contains(batch) || batchesOf[b].Contains(batch)) {
            ++batch;
        }
        for (const int member : {a, b}) {
            batchesOf[member].Add(batch);
            while (batchesOf[member].Contains(firstFree[member])) {
                ++firstFree[member];
            }
        }
        batchOf[k] = batch;
        batches = std::max(batches, batch + 1);
    }

    // By batch, and in queue order within each.
    std::vector<std::size_t> next(batches + 1, 0);
    for (const std::size_t batch : batchOf) {
        ++next[batch + 1];
    }
    std::partial_sum(next.begin(), next.end(), next.begin());
    IntersectionQueue ordered(queue.size());
    for (std::size_t k = 0; k < queue.size(); ++k) {
        ordered[next[batchOf[k]]++] = queue[k];
    }
    return ordered;
}

/// For an operation that writes both members of a pair. Each member meets its partners in the
/// order of greedy batches of pairs that have no member in common, but no batch waits for the one
/// before it: a pair starts as soon as the pairs before it of both its members are done.
void RunInBatches(Model& model, const IntersectionQueue& queue, const Tolerance& tolerance,
                  void (*operation)(Member&, Member&, const Tolerance&)) {
    const IntersectionQueue ordered = InBatchOrder(model, queue);

    constexpr int kNone = -1;
    std::vector<int> lastOf(model.members.size(), kNone);
    std::vector<std::array<int, 2>> following(ordered.size(), {kNone, kNone});
    std::vector<std::atomic<int>> waiting(ordered.size());
    for (int k = 0; k < std::ssize(ordered); ++k) {
        int before = 0;
        for (const int member : {ordered[k].first, ordered[k].second}) {
            if (const int previous = lastOf[member]; previous != kNone) {
                std::array<int, 2>& next = following[previous];
                next[next[0] == kNone ? 0 : 1] = k;
                ++before;
            }
            lastOf[member] = k;
        }
        waiting[k] = before;
    }

    // A task goes on with the first pair that it has made ready, which shares a member with the
    // one before and finds it in the cache, and leaves the other, if any, to another thread.
    tbb::task_group group;
    std::function<void(int)> run = [&](int k) {
        while (k != kNone) {
            operation(model.members[ordered[k].first], model.members[ordered[k].second], tolerance);
            int ready = kNone;
            for (const int next : following[k]) {
                if (next == kNone || --waiting[next] != 0) continue;
                if (ready == kNone) {
                    ready = next;
                } else {
                    group.run([&run, next] { run(next); });
                }
            }
            k = ready;
        }
    };
    // Found before any runs, since those that run lower the counts.
    std::vector<int> first;
    for (int k = 0; k < std::ssize(ordered); ++k) {
        if (waiting[k] == 0) first.push_back(k);
    }
    for (const int k : first) {
        group.run([&run, k] { run(k); });
    }
    group.wait();
}

template <class Pass>
void ForEachOfType(Model& model, Member::Type type, const Pass& pass) {
    if (type != Member::kArea) {
        ParallelForEach(model.members, [&](Member& member) {
            if (member.type == type) std::invoke(pass, member);
        });
        return;
    }
    // Areas differ much in size: the largest first, so that no thread is left with one at the end.
    std::vector<std::pair<std::size_t, Member*>> order;
    for (Member& member : model.members) {
        if (member.type != type) continue;
        std::size_t size = 0;
        for (const MeshRegion& region : member.regions) {
            size += region.vertices.size();
        }
        order.emplace_back(size, &member);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    ParallelForEachInTurn(order, [&](const auto& entry) { std::invoke(pass, *entry.second); });
}

void Apply(const LineFindings& findings, Member& line) {
    std::copy(findings.stations.begin(), findings.stations.end(),
              std::back_inserter(line.potentialStations));
    std::copy(findings.vertices.begin(), findings.vertices.end(),
              std::back_inserter(line.potentialVertices));
    std::copy(findings.segments.begin(), findings.segments.end(),
              std::back_inserter(line.potentialSegments));
    Append(line.surfaces, findings.surfaces);
    line.compositePartners.insert(findings.compositePartners.begin(),
                                  findings.compositePartners.end());
}

/// The positions in the queue of each member's pairs, in queue order: those of member m are
/// `positions[start[m]]` up to `positions[start[m + 1]]`.
struct PairsByMember {
    std::vector<std::size_t> start;
    std::vector<std::size_t> positions;

    std::size_t Count(int member) const { return start[member + 1] - start[member]; }

    template <class Work>
    void ForEachOf(int member, const Work& work) const {
        std::for_each(positions.begin() + static_cast<std::ptrdiff_t>(start[member]),
                      positions.begin() + static_cast<std::ptrdiff_t>(start[member + 1]), work);
    }
};

PairsByMember PositionsBy(int Pair::*side, const Model& model, const IntersectionQueue& queue) {
    PairsByMember pairs;
    pairs.start.assign(model.members.size() + 1, 0);
    for (const Pair& pair : queue) {
        ++pairs.start[pair.*side + 1];
    }
    std::partial_sum(pairs.start.begin(), pairs.start.end(), pairs.start.begin());
    std::vector<std::size_t> next(pairs.start.begin(), pairs.start.end() - 1);
    pairs.positions.resize(queue.size());
    for (std::size_t k = 0; k < queue.size(); ++k) {
        pairs.positions[next[queue[k].*side]++] = k;
    }
    return pairs;
}

/// Runs one task for each member, which takes the pairs in which it is the `side`, in queue order.
/// `work` gets the pair's position in the queue.
template <class Work>
void ForEachPairOfEach(int Pair::*side, const Model& model, const IntersectionQueue& queue,
                       const Work& work) {
    const PairsByMember pairs = PositionsBy(side, model, queue);
    ParallelFor(model.members.size(),
                [&](std::size_t member) { pairs.ForEachOf(static_cast<int>(member), work); });
}

/// The same for members with very different numbers of pairs, those with the most first. The task
/// holds what `prepare` returns for the member while it works.
template <class Work, class Prepare>
void ForEachPairOfEachBusiestFirst(int Pair::*side, const Model& model,
                                   const IntersectionQueue& queue, const Work& work,
                                   const Prepare& prepare) {
    const PairsByMember pairs = PositionsBy(side, model, queue);
    std::vector<std::pair<std::size_t, int>> order;
    for (int member = 0; member < std::ssize(model.members); ++member) {
        if (pairs.Count(member) != 0) order.emplace_back(pairs.Count(member), member);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    ParallelForEachInTurn(order, [&](const std::pair<std::size_t, int>& entry) {
        [[maybe_unused]] const auto held = prepare(entry.second);
        pairs.ForEachOf(entry.second, work);
    });
}

void ProcessIntersections_2d2d(Model& model, const IntersectionQueue& queue,
                               const Tolerance& tolerance) {
    RunInBatches(model, queue, tolerance, intersect2D2D);
    ForEachOfType(model, Member::kArea, &Member::ProcessCutouts);
}

void ProcessIntersections_2d2d_cutters(Model& model, const IntersectionQueue& queue,
                                       const Tolerance& tolerance) {
    ForEachOfType(model, Member::kArea, &Member::ProcessCutouts);
    ProcessIntersections_2d2d(model, queue, tolerance);
}

/// One task takes each area through its pairs; the lines are only read meanwhile.
void ProcessIntersections_2d1d(Model& model, const IntersectionQueue& queue, bool segmentsInPlane,
                               const Tolerance& tolerance) {
    std::vector<LineFindings> findings(queue.size());
    ForEachPairOfEachBusiestFirst(
        &Pair::first, model, queue,
        [&](std::size_t k) {
            const auto [area, line] = queue[k];
            findings[k] = intersect2D1D(model.members[area], model.members[line], area,
                                        segmentsInPlane, tolerance);
        },
        [&](int area) { return IndexedRegions(model.members[area].regions); });
    ForEachPairOfEach(&Pair::second, model, queue,
                      [&](std::size_t k) { Apply(findings[k], model.members[queue[k].second]); });
    ParallelRelease(findings);

    if (segmentsInPlane) {
        ForEachOfType(model, Member::kLine, &Member::ProcessPotentialPoly3dVertices);
    }
    ForEachOfType(model, Member::kArea, &Member::ProcessRigidCutouts);
}

void ProcessLineIntersectionResults(Member& line) {
    line.ProcessPotentialPoly3dVertices();
    line.poly.partnerStations.insert(line.poly.partnerStations.end(),
                                     line.potentialStations.begin(), line.potentialStations.end());
}

void ProcessIntersections_1d1d(Model& model, const IntersectionQueue& queue,
                               const Tolerance& tolerance) {
    auto findings = ParallelMap(queue, [&](const Pair& pair) {
        return intersect1D1D(model.members[pair.first], model.members[pair.second], tolerance);
    });
    // In the queue, a line comes second in its pairs with earlier lines, and then first.
    ForEachPairOfEach(&Pair::second, model, queue, [&](std::size_t k) {
        Apply(findings[k][1], model.members[queue[k].second]);
    });
    ForEachPairOfEach(&Pair::first, model, queue,
                      [&](std::size_t k) { Apply(findings[k][0], model.members[queue[k].first]); });
    ParallelRelease(findings);
    ForEachOfType(model, Member::kLine, ProcessLineIntersectionResults);
}

/// The pairs that are meant to have the same nodes wherever they touch.
IntersectionQueue JoinedPairs(const Model& model, const IntersectionQueues& queues) {
    const std::vector<Member>& members = model.members;
    IntersectionQueue pairs = queues.areaArea;
    for (const auto& [area, line] : queues.areaLine) {
        if (!members[area].noLineSegments && !members[line].cutter) pairs.emplace_back(area, line);
    }
    for (const auto& [a, b] : queues.lineLine) {
        if (!members[a].cutter && !members[b].cutter) pairs.emplace_back(a, b);
    }
    return pairs;
}

}  // namespace

IntersectionQueue IntersectMembers(Model& model, const Tolerance& tolerance) {
    std::optional<TimedPhase> phase(std::in_place, "p2a_queues");
    const IntersectionQueues queues = GenerateIntersectionQueues(model, tolerance);
    phase.emplace("p2b_area_cutters");
    ProcessIntersections_2d2d_cutters(model, queues.areaCutter, tolerance);
    phase.emplace("p2c_area_line_points");
    ProcessIntersections_2d1d(model, queues.areaLine, false, tolerance);
    phase.emplace("p2d_area_line_segments");
    ProcessIntersections_2d1d(model, queues.areaLine, true, tolerance);
    phase.emplace("p2e_area_area");
    ProcessIntersections_2d2d(model, queues.areaArea, tolerance);
    phase.emplace("p2f_line_line");
    ProcessIntersections_1d1d(model, queues.lineLine, tolerance);
    phase.emplace("p2g_line_sizes");
    {
        // Each area meets its lines one at a time.
        std::vector<char> meetsLines(model.members.size(), 0);
        for (const Pair& pair : queues.areaLine) {
            meetsLines[pair.first] = 1;
        }
        std::vector<std::unique_ptr<IndexedRegions>> indexed(model.members.size());
        ParallelFor(model.members.size(), [&](std::size_t m) {
            if (meetsLines[m])
                indexed[m] = std::make_unique<IndexedRegions>(model.members[m].regions);
        });
        RunInBatches(model, queues.areaLine, tolerance, Check1d2dMeshSize);
        ParallelRelease(indexed);
    }
    phase.emplace("p2h_junctions");
    IntersectionQueue joined = JoinedPairs(model, queues);
    ConformJunctions(model, joined, tolerance);

    // Only now is each line split wherever it enters or leaves an area.
    phase.emplace("p2i_composite");
    ForEachOfType(model, Member::kLine, [&](Member& line) {
        for (const int partner : line.compositePartners) {
            line.ProcessPotentialCompositePartner(model.members.at(partner));
        }
    });
    return joined;
}

}  // namespace Korva::Util::Mesh
