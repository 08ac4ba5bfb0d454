#include "kvutil/mesh/ConvexHull.h"

#include <algorithm>
#include <utility>

#include "meshkit/ConvexHull.h"

namespace Korva::Util::Mesh {
namespace {

MeshKit::Point3 ToKit(const Vec3<double>& point) {
    return {point.x, point.y, point.z};
}

}  // namespace

CConvexHull::CConvexHull(std::vector<Vec3<double>> points) : vertices(std::move(points)) {
    std::vector<MeshKit::Point3> kitPoints(vertices.size());
    std::transform(vertices.begin(), vertices.end(), kitPoints.begin(), ToKit);
    for (const auto& [a, b, c] : MeshKit::ConvexHull(kitPoints)) {
        faces.push_back({static_cast<int>(a), static_cast<int>(b), static_cast<int>(c)});
    }
    valid = !faces.empty();
}

std::vector<Vec3<double>> CConvexHull::IntersectionsWithLineSegment(Vec3<double> a,
                                                                    Vec3<double> b) const {
    std::vector<Vec3<double>> crossings;
    for (const auto& [i, j, k] : faces) {
        const std::array triangle{ToKit(vertices[i]), ToKit(vertices[j]), ToKit(vertices[k])};
        if (const auto point = MeshKit::SegmentCrossing(ToKit(a), ToKit(b), triangle)) {
            crossings.push_back({(*point)[0], (*point)[1], (*point)[2]});
        }
    }
    return crossings;
}

}  // namespace Korva::Util::Mesh
