// Deflections of a span by the moment-area method.

#include <algorithm>
#include <cmath>

#include "kvutil/steel/Span.h"

namespace Korva::Steel {

double CSpan::MaxDispXX(double a, double b) const {
    return MaxDisp(&Vec3<double>::z, a * b);
}

double CSpan::MaxDispYY(double a, double b) const {
    return MaxDisp(&Vec3<double>::y, a * b);
}

double CSpan::DispXX(double x, double a, double b, bool withLeftMoment,
                     bool withRightMoment) const {
    return Disp(&Vec3<double>::z, x, a * b, withLeftMoment, withRightMoment);
}

double CSpan::DispYY(double x, double a, double b, bool withLeftMoment,
                     bool withRightMoment) const {
    return Disp(&Vec3<double>::y, x, a * b, withLeftMoment, withRightMoment);
}

std::vector<double> CSpan::Deflections(Component moment, double rigidity, bool withoutLeftMoment,
                                       bool withoutRightMoment) const {
    const double leftMoment = withoutLeftMoment ? First().GetMomentsLeft().*moment : 0;
    const double rightMoment = withoutRightMoment ? Last().GetMomentsRight().*moment : 0;
    const auto fraction = [this](int point) { return (Pos(point) - PosLeft()) / Length(); };
    const auto curvature = [&](const Vec3<double>& moments, int point) {
        const double removed = leftMoment + (rightMoment - leftMoment) * fraction(point);
        return (moments.*moment - removed) / rigidity;
    };

    // How far each point lies off the tangent at the left end: the first moment, about the point,
    // of the area under the curvature so far. The expression for a trapezium also holds where the
    // curvature changes sign.
    std::vector<double> offsets{0.0};
    double area = 0;
    for (int k = m_left; k < m_right; ++k) {
        const double length = Pos(k + 1) - Pos(k);
        const double atStart = curvature(SubSpan(k).GetMomentsLeft(), k);
        const double atEnd = curvature(SubSpan(k).GetMomentsRight(), k + 1);
        offsets.push_back(offsets.back() + area * length +
                          (2 * atStart + atEnd) * length * length / 6);
        area += (atStart + atEnd) / 2 * length;
    }

    std::vector<double> deflections;
    for (int i = m_left; i <= m_right; ++i) {
        deflections.push_back(offsets.back() * fraction(i) - offsets[i - m_left]);
    }
    return deflections;
}

double CSpan::MaxDisp(Component moment, double rigidity) const {
    if (NumSubSpans() <= 1 || Length() == 0) return 0;

    double greatest = 0;
    for (const double deflection : Deflections(moment, rigidity, false, false)) {
        if (std::isnan(deflection)) return deflection;
        greatest = std::max(greatest, std::abs(deflection));
    }
    return greatest;
}

double CSpan::Disp(Component moment, double x, double rigidity, bool withoutLeftMoment,
                   bool withoutRightMoment) const {
    constexpr double kSamePosition = 0.001;  // m
    if (NumSubSpans() <= 1 || Length() == 0) return 0;

    const auto deflections = Deflections(moment, rigidity, withoutLeftMoment, withoutRightMoment);
    for (int k = m_left; k < m_right; ++k) {
        if (x - Pos(k + 1) >= kSamePosition) continue;
        const double length = Pos(k + 1) - Pos(k);
        const double t = length != 0 ? (x - Pos(k)) / length : 0;
        return std::lerp(deflections[k - m_left], deflections[k + 1 - m_left], t);
    }
    return 0;
}

}  // namespace Korva::Steel
