#pragma once

#include "kvutil/Export.h"
#include "kvutil/algebra/Vector.h"

namespace Korva::Util {

/// The parabola y = a·x² + b·x + c through three points.
class KVUTIL_API CParabolaFit {
public:
    /// Abscissae count as equal within 1e-6 that is also within 1e-6 of the spread of the three,
    /// and slopes within 1e-9 of the larger, so that a slight curve in small units is still a
    /// curve. The fit is held about the mean abscissa, so that points far from zero against their
    /// spacing, such as times near 1e11 a second apart, keep their digits. When `p1` and `p2` share
    /// an abscissa, the fit is the line through `p2` and `p3`, or the constant `p1.y` if `p3`
    /// shares it too. When `p3` shares one with either, or the points are in line, it is the line
    /// through the first two. Only a line has a = 0.
    CParabolaFit(Vec2<double> p1, Vec2<double> p2, Vec2<double> p3);
    CParabolaFit(const CParabolaFit&) = default;
    CParabolaFit& operator=(const CParabolaFit&) = default;
    virtual ~CParabolaFit() = default;

    /// (a, b, c). Beware that far from zero these lose digits that `Y` keeps.
    Vec3<double> Coefficient() const;

    double Y(double x) const;
    double FirstDeriv(double x) const;
    double SecondDeriv() const;

    /// The two places where the curve crosses the level `y`: `x1` where it falls and `x2` where it
    /// rises. A sloping line gives its one crossing twice. False, with both 0, when the curve
    /// misses the level or only touches it.
    bool X(double y, double* x1, double* x2) const;

    /// The signed integral.
    double Area(double from, double to) const;

    /// The vertex if it lies in [from, to]; otherwise the end with the larger |y|, `to` on a tie.
    /// Beware that the vertex wins even when an end is larger: for y = x² from -1 to 2 the result
    /// is (0, 0), not (2, 4). Always true.
    bool MaxY(double from, double to, double* x, double* y) const;

private:
    void SetLine(Vec2<double> p, Vec2<double> q);
    void SetParabola(Vec2<double> p1, Vec2<double> p2, Vec2<double> p3);
    bool IsStraight() const;
    /// The value at `t` from the origin.
    double Local(double t) const;

    double m_origin = 0;  ///< the mean abscissa, from which the coefficients below count
    double m_a = 0;
    double m_b = 0;
    double m_c = 0;
};

}  // namespace Korva::Util
