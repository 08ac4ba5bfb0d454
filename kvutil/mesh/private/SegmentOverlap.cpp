/*
 * Finds how two segments on one line overlap by placing the ends of each on the other, then
 * returns either the shared piece or pieces outside it. The case of `p` lying wholly on `e` is
 * settled first; the later cases rely on that and on their order.
 */
#include "kvutil/mesh/private/SegmentOverlap.h"

#include "kvutil/mesh/private/MeshSize.h"

namespace Korva::Util::Mesh {

std::vector<MeshRegion::Polyline> SplitOverlappingSegments(const std::array<Vertex_2D, 2>& p,
                                                           const std::array<Vertex_2D, 2>& e,
                                                           long long toleranceSquared,
                                                           bool excluding) {
    using enum Place;
    using Pieces = std::vector<MeshRegion::Polyline>;
    const auto choose = [excluding](Pieces shared, Pieces rest) {
        return excluding ? std::move(rest) : std::move(shared);
    };
    const auto nearer = [](const Vertex_2D& from, const Vertex_2D& a, const Vertex_2D& b) {
        return DistanceSquared(from.position, a.position) <
               DistanceSquared(from.position, b.position);
    };
    const auto& [p0, p1] = p;
    const auto& [e0, e1] = e;

    // All of p lies on e.
    const Place r0 = PointNearSegment(p0.position, e0.position, e1.position, toleranceSquared);
    const Place r1 = PointNearSegment(p1.position, e0.position, e1.position, toleranceSquared);
    // Two ends of `p` near the same end of `e` do not count as lying along it, hence the test that
    // the places differ or are both inside.
    if (r0 != Off && r1 != Off && (r0 != r1 || r0 == Inside)) {
        if (!excluding) return {{p0, p1}};
        if (r0 == Inside && r1 == Inside) {
            // `p` may run against `e`, so the end nearer `e0` closes the first piece. With `e`
            // from 0 to 10 and `p` from 6 to 2, the pieces are 0 to 2 and 6 to 10.
            return nearer(e0, p0, p1) ? Pieces{{e0, p0}, {p1, e1}} : Pieces{{e0, p1}, {p0, e1}};
        }
        if (r1 == Inside) return {{p1, r0 == AtStart ? e1 : e0}};
        if (r0 == Inside) return {{r1 == AtStart ? e1 : e0, p0}};
        return {};
    }

    // An end of e cuts p.
    double t0 = 0;
    double t1 = 0;
    const Place s0 = PointNearSegment(e0.position, p0.position, p1.position, toleranceSquared, &t0);
    const Place s1 = PointNearSegment(e1.position, p0.position, p1.position, toleranceSquared, &t1);
    Vertex_2D c0 = e0;
    Vertex_2D c1 = e1;
    // An end that is off leaves its parameter at 0, so its size here means nothing; the cases
    // below use `c0` or `c1` only when that end lies on `p`.
    c0.meshSize = Interpolate(p0.meshSize, p1.meshSize, t0);
    c1.meshSize = Interpolate(p0.meshSize, p1.meshSize, t1);

    // With `p` from 0 to 10 and `e` from 6 to 15, the shared piece is 6 to 10 and the rest 0 to 6.
    if (s0 == Inside && r1 == Inside) return choose({{c0, p1}}, {{p0, c0}});
    if (s0 == Inside && r0 == Inside) return choose({{p0, c0}}, {{e1, p0}});
    if (s0 == Inside && r0 == AtEnd) return choose({{p0, c0}}, {{c0, p1}});
    if (s1 == Inside && r0 == Inside) return choose({{p0, c1}}, {{e0, p0}});
    if (s1 == Inside && r1 == Inside) return choose({{c1, p1}}, {{p0, c1}});
    if (s1 == Inside && r0 == AtStart) return choose({{p0, c1}}, {{c1, p1}});
    if (s0 == Inside && s1 == Inside) {
        return choose({{c0, c1}},
                      nearer(p0, e0, e1) ? Pieces{{p0, c0}, {c1, p1}} : Pieces{{p0, c1}, {c0, p1}});
    }
    if (s0 == Inside && s1 == AtEnd) return choose({{c0, c1}}, {{p0, c0}});
    if (s0 == AtEnd && s1 == Inside) return choose({{c1, p1}}, {{p0, c1}});
    // Segments that merely touch end to end also get here: they share nothing, and `p` stays
    // whole.
    return excluding ? Pieces{{p0, p1}} : Pieces{};
}

}  // namespace Korva::Util::Mesh
