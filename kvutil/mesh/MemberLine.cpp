// The passes of Member that work on the polyline of a line.

#include <algorithm>

#include "kvutil/mesh/Member.h"
#include "kvutil/mesh/private/MemberRegions.h"

namespace Korva::Util::Mesh {

void Member::ProcessPotentialPoly3dVertices() {
    for (const PotentialSegment& segment : potentialSegments) {
        poly.insertSegment(segment.first, segment.second, tolerance);
    }
    potentialSegments.clear();

    // Merging comes first, so that new vertices interpolate between the final sizes.
    const auto firstNew = std::partition(potentialVertices.begin(), potentialVertices.end(),
                                         [this](const Vertex_poly3D& vertex) {
                                             return poly.insertAtExisting(vertex, tolerance) >= 0;
                                         });
    std::for_each(firstNew, potentialVertices.end(),
                  [this](const Vertex_poly3D& vertex) { poly.insertVertex(vertex, tolerance); });
    potentialVertices.clear();
}

void Member::ProcessPotentialCompositePartner(const Member& partner) {
    // In the plane as the intersections judge it: within the tolerance, in any units.
    const long long largestOffset = ToGrid(tolerance);

    double from = 0;
    for (const auto& [a, b] : poly.Segments()) {
        const double to = from + Norm(b->position - a->position);
        long long offset = 0;
        const IntPoint middle = partner.to2D((a->position + b->position) / 2.0, &offset);
        if (offset <= largestOffset && OnArea(partner, middle)) {
            poly.compositeSpans.push_back({from, to, partner.id});
        }
        from = to;
    }
}

}  // namespace Korva::Util::Mesh
