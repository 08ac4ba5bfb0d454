// Apart from the rest of ModelMesher, since only this needs Eigen.

#include <Eigen/Eigenvalues>

#include "kvutil/mesh/ModelMesher.h"

namespace Korva::Util::Mesh {

std::array<Vec3<double>, 2> ModelMesher::PlaneFromPoints(std::map<int, Vertex_3D> points) const {
    if (points.size() < 3) return {};

    Vec3<double> sum;
    for (const auto& [id, point] : points) {
        sum += point.position;
    }
    const Vec3<double> mean = sum / static_cast<double>(points.size());

    Eigen::Matrix3d scatter = Eigen::Matrix3d::Zero();
    for (const auto& [id, point] : points) {
        const Vec3<double> d = point.position - mean;
        const Eigen::Vector3d deviation(d.x, d.y, d.z);
        scatter += deviation * deviation.transpose();
    }
    if (!scatter.allFinite()) return {};

    // The eigenvalues come in rising order.
    const Eigen::Vector3d normal =
        Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d>(scatter).eigenvectors().col(0);
    return {mean, Vec3<double>{normal.x(), normal.y(), normal.z()}};
}

}  // namespace Korva::Util::Mesh
