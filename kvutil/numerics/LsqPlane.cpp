#include "kvutil/numerics/LsqPlane.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <Eigen/Core>
#include <Eigen/LU>

namespace Korva::Util {
namespace {

using Vector = Vec3<double>;

constexpr std::size_t kFewestNodes = 3;
constexpr double Vector::*kAxes[] = {&Vector::x, &Vector::y, &Vector::z};

/// The index of the largest or smallest component; the first of equals.
int Max(const Vector& v) {
    if (v.z > std::max(v.x, v.y)) return 2;
    return v.y > v.x ? 1 : 0;
}

int Min(const Vector& v) {
    return Max(-v);
}

/// Relative to the diagonal, so that the test means the same in any unit of length.
bool IsSolvable(const Eigen::Matrix3d& normalEquations) {
    constexpr double kRounding = 1e-13;
    const double determinant = std::abs(normalEquations.determinant());
    return determinant > kRounding * normalEquations.diagonal().prod();
}

}  // namespace

void CLsqPlane::Reset() {
    m_nodes.clear();
}

void CLsqPlane::AddNode(int id, const Vector& position) {
    m_nodes.push_back({id, position});
}

int CLsqPlane::NumNode() const {
    return static_cast<int>(m_nodes.size());
}

int CLsqPlane::Node(int index) const {
    return m_nodes.at(static_cast<std::size_t>(index)).id;
}

const Vector& CLsqPlane::Coor(int index) const {
    return m_nodes.at(static_cast<std::size_t>(index)).position;
}

bool CLsqPlane::FitToPlane(Direction dependent) {
    if (m_nodes.size() < kFewestNodes) return false;
    if (dependent == Direction::X) return FitToPlane(&Vector::y, &Vector::z, &Vector::x);
    if (dependent == Direction::Y) return FitToPlane(&Vector::z, &Vector::x, &Vector::y);
    if (dependent == Direction::Z) return FitToPlane(&Vector::x, &Vector::y, &Vector::z);
    return FitToPlane();
}

bool CLsqPlane::FitToPlane() {
    if (m_nodes.size() < kFewestNodes) return false;
    const Vector spread = Spread();
    const int widest = Max(spread);
    const int narrowest = Min(spread);
    if (widest == narrowest) return FitToPlane(Direction::Z) || FitToPlane(Direction::X);
    const int remaining = 0 + 1 + 2 - widest - narrowest;
    return FitToPlane(kAxes[widest], kAxes[remaining], kAxes[narrowest]);
}

Vector CLsqPlane::Spread() const {
    Vector spread;
    for (const Axis axis : kAxes) {
        const auto ends = std::ranges::minmax(
            m_nodes, {}, [axis](const NumberedNode& node) { return node.position.*axis; });
        spread.*axis = ends.max.position.*axis - ends.min.position.*axis;
    }
    return spread;
}

Vector CLsqPlane::Centroid() const {
    // Summing offsets keeps a coordinate that all the nodes share exact.
    const Vector& first = m_nodes.front().position;
    Vector sum;
    for (const NumberedNode& node : m_nodes) {
        sum += node.position - first;
    }
    return first + sum / NumNode();
}

bool CLsqPlane::FitToPlane(Axis u, Axis v, Axis w) {
    // Measuring from the centroid changes neither the plane nor the determinant, and saves the
    // digits that a site far from the origin would lose.
    const Vector centroid = Centroid();
    const auto basis = [&](const Vector& position) {
        return Eigen::Vector3d(1, position.*u - centroid.*u, position.*v - centroid.*v);
    };

    Eigen::Matrix3d normalEquations = Eigen::Matrix3d::Zero();
    Eigen::Vector3d rightSide = Eigen::Vector3d::Zero();
    for (const NumberedNode& node : m_nodes) {
        const Eigen::Vector3d terms = basis(node.position);
        normalEquations += terms * terms.transpose();
        rightSide += terms * (node.position.*w - centroid.*w);
    }
    if (!IsSolvable(normalEquations)) return false;

    Eigen::Vector3d plane = normalEquations.inverse() * rightSide;
    plane[0] += centroid.*w;
    m_coefficients = {plane.dot(basis({})), plane[1], plane[2]};
    for (NumberedNode& node : m_nodes) {
        node.position.*w = plane.dot(basis(node.position));
    }
    return true;
}

}  // namespace Korva::Util
