#include "kvutil/numerics/ParabolaFit.h"

#include <algorithm>
#include <cmath>

#include "kvutil/algebra/Gauss.h"

namespace Korva::Util {
namespace {

/// Abscissae within 1e-6, and within 1e-6 of the `spread` of the three, so that points close
/// together in small units are still apart.
bool AreClose(double a, double b, double spread) {
    constexpr double kTolerance = 1e-6;
    const double apart = std::abs(a - b);
    return apart < kTolerance && apart <= kTolerance * spread;
}

/// Slopes are compared relative to their size, so that points in line are found in any unit and
/// a slight curve in small units is not taken for a line.
bool AreParallel(double slope, double other) {
    constexpr double kRelativeTolerance = 1e-9;
    return std::abs(slope - other) <=
           kRelativeTolerance * std::max(std::abs(slope), std::abs(other));
}

double Slope(Vec2<double> p, Vec2<double> q) {
    return (q.y - p.y) / (q.x - p.x);
}

}  // namespace

CParabolaFit::CParabolaFit(Vec2<double> p1, Vec2<double> p2, Vec2<double> p3)
    : m_origin((p1.x + p2.x + p3.x) / 3) {
    const double spread = std::max({p1.x, p2.x, p3.x}) - std::min({p1.x, p2.x, p3.x});
    const auto areClose = [spread](double a, double b) { return AreClose(a, b, spread); };
    p1.x -= m_origin;
    p2.x -= m_origin;
    p3.x -= m_origin;
    if (areClose(p1.x, p2.x) && areClose(p2.x, p3.x)) {
        m_c = p1.y;
    } else if (areClose(p1.x, p2.x)) {
        SetLine(p2, p3);
    } else if (areClose(p2.x, p3.x) || areClose(p1.x, p3.x) ||
               AreParallel(Slope(p1, p2), Slope(p2, p3))) {
        SetLine(p1, p2);
    } else {
        SetParabola(p1, p2, p3);
    }
}

Vec3<double> CParabolaFit::Coefficient() const {
    // a(x - o)² + b(x - o) + c multiplied out.
    return {m_a, m_b - 2 * m_a * m_origin, m_c - m_b * m_origin + m_a * m_origin * m_origin};
}

void CParabolaFit::SetLine(Vec2<double> p, Vec2<double> q) {
    m_b = Slope(p, q);
    m_c = p.y - m_b * p.x;
}

void CParabolaFit::SetParabola(Vec2<double> p1, Vec2<double> p2, Vec2<double> p3) {
    // Lagrange's form, multiplied out.
    const double l1 = p1.y / ((p1.x - p2.x) * (p1.x - p3.x));
    const double l2 = p2.y / ((p2.x - p3.x) * (p2.x - p1.x));
    const double l3 = p3.y / ((p3.x - p1.x) * (p3.x - p2.x));
    m_a = l1 + l2 + l3;
    m_b = -(l1 * (p2.x + p3.x) + l2 * (p3.x + p1.x) + l3 * (p1.x + p2.x));
    m_c = l1 * p2.x * p3.x + l2 * p3.x * p1.x + l3 * p1.x * p2.x;
}

bool CParabolaFit::IsStraight() const {
    return m_a == 0;
}

double CParabolaFit::Local(double t) const {
    return m_a * t * t + m_b * t + m_c;
}

double CParabolaFit::Y(double x) const {
    return Local(x - m_origin);
}

double CParabolaFit::FirstDeriv(double x) const {
    return 2 * m_a * (x - m_origin) + m_b;
}

double CParabolaFit::SecondDeriv() const {
    return 2 * m_a;
}

bool CParabolaFit::X(double y, double* x1, double* x2) const {
    const double discriminant = m_b * m_b - 4 * m_a * (m_c - y);
    if (discriminant <= 0) {
        *x1 = *x2 = 0;
        return false;
    }
    if (IsStraight()) {
        *x1 = *x2 = m_origin + (y - m_c) / m_b;
        return true;
    }
    // Each root from the sum that does not cancel, so that a slight curve keeps its near root.
    const double root = std::sqrt(discriminant);
    if (m_b >= 0) {
        const double q = -(m_b + root) / 2;  // -b - √D over 2
        *x1 = m_origin + q / m_a;
        *x2 = m_origin + (m_c - y) / q;
    } else {
        const double q = (root - m_b) / 2;  // -b + √D over 2
        *x1 = m_origin + (m_c - y) / q;
        *x2 = m_origin + q / m_a;
    }
    return true;
}

double CParabolaFit::Area(double from, double to) const {
    constexpr int kPoints = 2;  // exact up to cubics
    // About the origin, where the points of the rule are not rounded to the ends' digits.
    const double middle = (from - m_origin + (to - m_origin)) / 2;
    const double half = (to - from) / 2;
    double area = 0;
    for (int i = 1; i <= kPoints; ++i) {
        area += GaussWgt(kPoints, i) * Local(middle + half * GaussPos(kPoints, i)) * half;
    }
    return area;
}

bool CParabolaFit::MaxY(double from, double to, double* x, double* y) const {
    *x = std::abs(Y(from)) > std::abs(Y(to)) ? from : to;
    if (!IsStraight()) {
        const double vertex = m_origin - m_b / (2 * m_a);
        if (from <= vertex && vertex <= to) *x = vertex;
    }
    *y = Y(*x);
    return true;
}

}  // namespace Korva::Util
