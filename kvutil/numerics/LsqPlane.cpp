#include "kvutil/numerics/LsqPlane.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <Eigen/Core>
#include <Eigen/QR>
#include <Eigen/SVD>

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

/// Whether nodes, with their coordinates u and v measured from their centroid in the columns of
/// `across`, lie on one line as far as the rounding of their `largest` coordinate can tell: their
/// least width across that line, which the smaller singular value measures, is within a few units
/// in the last place of it. Whatever the unit of length, and however long and narrow the strip.
bool LieInLine(const Eigen::MatrixX2d& across, double largest) {
    constexpr double kRounding = 1e-13;
    const Eigen::Vector2d widths = Eigen::JacobiSVD<Eigen::MatrixX2d>(across).singularValues();
    const double rootCount = std::sqrt(static_cast<double>(across.rows()));
    return !(widths[1] > kRounding * rootCount * largest);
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
    // From the centroid the columns of the least-squares problem are nearly orthogonal, and an
    // orthogonal factorisation solves it without squaring its condition, as the normal equations
    // would: a long narrow strip of nodes keeps its plane.
    const Vector centroid = Centroid();
    const Eigen::Index count = static_cast<Eigen::Index>(m_nodes.size());
    const auto offset = [&](Eigen::Index i, Axis axis) {
        return m_nodes[static_cast<std::size_t>(i)].position.*axis - centroid.*axis;
    };
    // The offsets are scaled by powers of two, which is exact: the heights to a size near 1, so
    // that nothing overflows or vanishes, and the offsets across where their size is far from 1,
    // where the factorisation would take the columns of u and v for nothing beside the column of
    // ones, or that column for nothing beside them.
    double widest = 0;
    double highest = 0;
    double largest = 0;
    for (Eigen::Index i = 0; i < count; ++i) {
        const Vector& position = m_nodes[static_cast<std::size_t>(i)].position;
        widest = std::max({widest, std::abs(offset(i, u)), std::abs(offset(i, v))});
        highest = std::max(highest, std::abs(offset(i, w)));
        largest = std::max({largest, std::abs(position.*u), std::abs(position.*v)});
    }
    constexpr int kFarFromOne = 32;
    int across = 0;
    int up = 0;
    std::frexp(widest, &across);
    std::frexp(highest, &up);
    if (std::abs(across) <= kFarFromOne) across = 0;

    Eigen::MatrixX3d terms(count, 3);
    Eigen::VectorXd heights(count);
    for (Eigen::Index i = 0; i < count; ++i) {
        terms.row(i) << 1, std::ldexp(offset(i, u), -across), std::ldexp(offset(i, v), -across);
        heights[i] = std::ldexp(offset(i, w), -up);
    }
    if (LieInLine(terms.rightCols<2>(), std::ldexp(largest, -across))) return false;

    const Eigen::Vector3d scaled = terms.colPivHouseholderQr().solve(heights);
    const Eigen::Vector3d plane(std::ldexp(scaled[0], up), std::ldexp(scaled[1], up - across),
                                std::ldexp(scaled[2], up - across));
    if (!plane.allFinite()) return false;
    m_coefficients = {centroid.*w + plane[0] - plane[1] * centroid.*u - plane[2] * centroid.*v,
                      plane[1], plane[2]};
    for (Eigen::Index i = 0; i < count; ++i) {
        m_nodes[static_cast<std::size_t>(i)].position.*w =
            centroid.*w + std::ldexp(terms.row(i).dot(scaled), up);
    }
    return true;
}

}  // namespace Korva::Util
