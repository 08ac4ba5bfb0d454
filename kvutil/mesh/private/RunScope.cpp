/*
 * Restores each member's input before a run and takes a snapshot on either side of it, so that one
 * run's output does not become the next one's input. The constructor undoes the recorded run,
 * clears the results and stores the state before; Finish stores the state after and hands the pair
 * to the member. Records match members by position, so the list must keep its size and order in
 * between.
 */
#include "kvutil/mesh/private/RunScope.h"

#include <algorithm>

#include "kvutil/mesh/private/Parallel.h"

namespace Korva::Util::Mesh {

/// The fields that both the host and a run may write.
struct SharedFields {
    Poly3D poly;
    std::set<int> compositePartners;
    std::vector<std::vector<Vertex_2D>> cutouts;
    std::vector<RigidCutout> rigidCutouts;
    std::vector<SurfaceRecord> surfaces;
};

struct Member::RunRecord {
    SharedFields before;
    SharedFields after;
};

namespace {

SharedFields SharedFieldsOf(const Member& m) {
    return {m.poly, m.compositePartners, m.cutouts, m.rigidCutouts, m.surfaces};
}

/// Keeps what the host has appended since.
template <class T>
void Restore(std::vector<T>& list, const std::vector<T>& before, const std::vector<T>& after) {
    // Unless `after` is still a prefix of the list, the host has changed it and the whole list
    // stays. With before [A], after [A, B] and a list of [A, B, C], the result is [A, C].
    const auto [ours, appended] =
        std::mismatch(after.begin(), after.end(), list.begin(), list.end());
    if (ours != after.end()) return;
    list.insert(list.erase(list.begin(), appended), before.begin(), before.end());
}

void Undo(Member& member, const SharedFields& before, const SharedFields& after) {
    Restore(member.poly.vertices, before.poly.vertices, after.poly.vertices);
    Restore(member.poly.partnerStations, before.poly.partnerStations, after.poly.partnerStations);
    Restore(member.poly.compositeSpans, before.poly.compositeSpans, after.poly.compositeSpans);
    Restore(member.cutouts, before.cutouts, after.cutouts);
    Restore(member.rigidCutouts, before.rigidCutouts, after.rigidCutouts);
    Restore(member.surfaces, before.surfaces, after.surfaces);
    // A set has no appended tail to tell apart, so one partner added or removed by the host keeps
    // the whole set.
    if (member.compositePartners == after.compositePartners) {
        member.compositePartners = before.compositePartners;
    }
    member.potentialStations.clear();
    member.potentialVertices.clear();
    member.potentialSegments.clear();
}

void ClearResults(Member& member) {
    member.originalArea = 0;
    member.regions.clear();
    member.offsetRegions.clear();
    member.fullKeys.clear();
    member.coarseKeys.clear();
    member.offsetKeys.clear();
    member.faceRecords.clear();
    member.volumeKey = 0;
}

}  // namespace

RunScope::RunScope(Model& model) : m_model(model), m_records(model.members.size()) {
    ParallelFor(m_records.size(), [this](std::size_t i) {
        Member& member = m_model.members[i];
        // This must precede the snapshot below, which would otherwise record the last run's
        // changes as input.
        if (const auto last = std::move(member.m_lastRun)) Undo(member, last->before, last->after);
        ClearResults(member);
        m_records[i] = std::make_shared<Member::RunRecord>();
        m_records[i]->before = SharedFieldsOf(member);
    });
}

void RunScope::Finish() {
    ParallelFor(m_records.size(), [this](std::size_t i) {
        Member& member = m_model.members[i];
        m_records[i]->after = SharedFieldsOf(member);
        member.m_lastRun = m_records[i];
    });
}

}  // namespace Korva::Util::Mesh
