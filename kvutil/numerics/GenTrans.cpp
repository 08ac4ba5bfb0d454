/*
 * Builds up an affine transformation in one 4x4 matrix. A step starts as a separate identity
 * matrix, has a few elements filled in, and is multiplied onto the matrix so far by `Update`, so
 * the order of calls is the order of action. Steps about an arbitrary line, plane or set of axes
 * go through `UpdateInFrame`, which moves to a local frame, applies the simple step there and
 * moves back.
 */
#include "kvutil/numerics/GenTrans.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "kvutil/numerics/private/UnitVector.h"

namespace Korva::Util {
namespace {

using Numerics::NearUnitLength;
using Numerics::UnitOrZero;
using Vector = Vec3<double>;

void SetRow(double (&row)[3], const Vector& v) {
    row[0] = v.x;
    row[1] = v.y;
    row[2] = v.z;
}

}  // namespace

CGenTrans::CGenTrans() {
    // The steps below rely on this: they set only the elements that differ from the identity.
    Reset();
}

void CGenTrans::Reset() {
    m_matrix = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
}

void CGenTrans::Shift(Vector vector, double factor) {
    CGenTrans step;
    step.m_matrix[0][3] = factor * vector.x;
    step.m_matrix[1][3] = factor * vector.y;
    step.m_matrix[2][3] = factor * vector.z;
    Update(step);
}

void CGenTrans::Rotate(double angle, Vector axis, Vector point) {
    CGenTrans local;
    local.LocalRotate(angle);
    UpdateAboutAxis(local, axis, point);
}

void CGenTrans::Reflect(Vector normal, Vector point) {
    CGenTrans local;
    local.LocalReflect();
    UpdateAboutAxis(local, normal, point);
}

void CGenTrans::Scale(double factor, Vector point) {
    // An even scale looks the same along any axes, so moving `point` to the origin and back is
    // enough. With factor 3 about (1, 0, 0), (2, 0, 0) goes to (1, 0, 0), (3, 0, 0), then (4, 0,
    // 0).
    Shift(point, -1);
    LocalScale({factor, factor, factor});
    Shift(point, 1);
}

void CGenTrans::Scale(Vector factors, Vector xPoint, Vector planePoint, Vector origin) {
    CGenTrans local;
    local.LocalScale(factors);
    const Vector x = NearUnitLength(xPoint - origin);
    // The double product is the part of `planePoint - origin` at right angles to `x`.
    UpdateInFrame(local, x, Cross(Cross(x, planePoint - origin), x), origin);
}

Vector CGenTrans::Transform(Vector point) const {
    const auto along = [&point](const std::array<double, 4>& row) {
        return row[0] * point.x + row[1] * point.y + row[2] * point.z + row[3];
    };
    return {along(m_matrix[0]), along(m_matrix[1]), along(m_matrix[2])};
}

double CGenTrans::GetAt(int row, int column) const {
    // A negative index turns into a huge unsigned one, so `at` throws for it too.
    return m_matrix.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
}

void CGenTrans::SetAt(int row, int column, double value) {
    m_matrix.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column)) = value;
}

void CGenTrans::Update(CGenTrans next) {
    decltype(m_matrix) product{};
    for (std::size_t row = 0; row < 4; ++row) {
        for (std::size_t column = 0; column < 4; ++column) {
            for (std::size_t k = 0; k < 4; ++k) {
                // `next` stands on the left because points are columns. After a shift by (1, 0,
                // 0), scaling by 2 makes the translation 2, not 1.
                product[row][column] += next.m_matrix[row][k] * m_matrix[k][column];
            }
        }
    }
    m_matrix = product;
}

void CGenTrans::LocalRotate(double angle) {
    CGenTrans step;
    step.m_matrix[0] = {std::cos(angle), -std::sin(angle), 0, 0};
    step.m_matrix[1] = {std::sin(angle), std::cos(angle), 0, 0};
    Update(step);
}

void CGenTrans::LocalReflect() {
    LocalScale({1, 1, -1});
}

void CGenTrans::LocalScale(Vector factors) {
    CGenTrans step;
    step.m_matrix[0][0] = factors.x;
    step.m_matrix[1][1] = factors.y;
    step.m_matrix[2][2] = factors.z;
    Update(step);
}

void CGenTrans::ToLocal(const double dc[3][3]) {
    CGenTrans step;
    for (std::size_t i = 0; i < 3; ++i) {
        step.m_matrix[i] = {dc[i][0], dc[i][1], dc[i][2], 0};
    }
    Update(step);
}

void CGenTrans::ToGlobal(const double dc[3][3]) {
    CGenTrans step;
    for (std::size_t i = 0; i < 3; ++i) {
        // The transpose undoes `ToLocal` only while the rows of `dc` are perpendicular unit
        // vectors.
        step.m_matrix[i] = {dc[0][i], dc[1][i], dc[2][i], 0};
    }
    Update(step);
}

Vector CGenTrans::CreateXAxis(Vector normal) {
    // Along (1, -1, -1) the shuffled vector is parallel to the normal, and close to that line
    // their product is mostly rounding.
    constexpr double kShortestProduct = 1e-5;
    const Vector n = NearUnitLength(normal);
    const Vector across = Cross(n, Vector{-n.z, -n.x, n.y});
    return UnitOrZero(Norm(across) >= kShortestProduct ? across : Cross(n, Vector{0, 0, 1}));
}

void CGenTrans::CreateDirCos(Vector x, Vector inPlane, double dc[3][3]) {
    if (Norm(x) == 0 || Norm(inPlane) == 0) return CreateDirCos({1, 0, 0}, {0, 1, 0}, dc);
    // `inPlane` need not be perpendicular to `x`: (2, 0, 0) and (1, 1, 0) give z (0, 0, 2) and y
    // (0, 4, 0) before scaling to unit length.
    const Vector z = Cross(x, inPlane);
    SetRow(dc[0], UnitOrZero(x));
    SetRow(dc[1], UnitOrZero(Cross(z, x)));
    SetRow(dc[2], UnitOrZero(z));
}

void CGenTrans::UpdateInFrame(const CGenTrans& local, Vector x, Vector inPlane, Vector origin) {
    double dc[3][3];
    CreateDirCos(x, NearUnitLength(inPlane), dc);
    Shift(origin, -1);
    ToLocal(dc);
    Update(local);
    ToGlobal(dc);
    Shift(origin, 1);
}

void CGenTrans::UpdateAboutAxis(const CGenTrans& local, Vector axis, Vector origin) {
    const Vector x = CreateXAxis(axis);
    // As `x` is perpendicular to `axis`, this second vector makes the frame's z point along
    // `axis`, which `LocalRotate` turns about and `LocalReflect` flips.
    UpdateInFrame(local, x, Cross(axis, x), origin);
}

}  // namespace Korva::Util
