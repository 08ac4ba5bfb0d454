// Deflections of a span: the moment-area method over the moment that each sub-span holds.

#include <algorithm>
#include <array>
#include <cmath>

#include "kvutil/steel/Span.h"

namespace Korva::Steel {
namespace {

/// The moment along one sub-span, with t running from 0 at its left end to 1 at its right end.
struct MomentCurve {
    std::array<double, 4> d{};  ///< M(t) = d0 + d1 t + d2 t² + d3 t³

    double Value(double t) const { return d[0] + t * (d[1] + t * (d[2] + t * d[3])); }

    /// The straight line between the end moments.
    static MomentCurve Straight(double m1, double m2) { return {{m1, m2 - m1, 0, 0}}; }

    /// The cubic with the end moments and with the slopes s1 and s2 (per unit of t) at the ends:
    /// the parabola of a uniform load, or the cubic of one that varies linearly.
    static MomentCurve Hermite(double m1, double m2, double s1, double s2) {
        return {{m1, s1, 3 * (m2 - m1) - 2 * s1 - s2, 2 * (m1 - m2) + s1 + s2}};
    }
};

/// Whether end shears, as the slopes of the moment, agree with its end values: their mean is the
/// mean slope under a uniform load, and near it under one that varies. Under a load that varies
/// linearly without changing sign, as a triangular one, they differ by up to a third of the
/// moment's scale (h² |w2 - w1| / 12 against at least h² (w1 + w2) / 4); shears that are missing
/// differ by all of it. Half the scale tells the two apart. Moments and shears below 1 N m agree
/// with anything.
bool ShearsFitMoments(double m1, double m2, double s1, double s2) {
    constexpr double kNegligible = 1.0;  // N m
    constexpr double kMismatch = 0.5;
    const double scale = std::max({std::abs(m2 - m1), std::abs(s1), std::abs(s2)});
    return scale < kNegligible || std::abs((s1 + s2) / 2 - (m2 - m1)) <= kMismatch * scale;
}

/// The moment along a sub-span of length `h` from its end values, with dMy/dx = Fz and
/// dMz/dx = -Fy.
MomentCurve SubSpanMoment(const CSubSpan& subSpan, double h, double Vec3<double>::*moment) {
    const bool aboutY = moment == &Vec3<double>::y;
    const auto shear = aboutY ? &Vec3<double>::z : &Vec3<double>::y;
    const double shearSign = aboutY ? 1 : -1;
    const double m1 = subSpan.GetMomentsLeft().*moment;
    const double m2 = subSpan.GetMomentsRight().*moment;
    const double s1 = shearSign * h * (subSpan.GetForcesLeft().*shear);
    const double s2 = shearSign * h * (subSpan.GetForcesRight().*shear);
    return ShearsFitMoments(m1, m2, s1, s2) ? MomentCurve::Hermite(m1, m2, s1, s2)
                                            : MomentCurve::Straight(m1, m2);
}

}  // namespace

/// The curvature of the span as cubics over its sub-spans, with the area under it and its first
/// moment about each sub-span's left end carried from the span's left end.
struct CSpan::Shape {
    struct Piece {
        double start;   ///< m from the span's left end
        double length;  ///< m
        MomentCurve curvature;
        double areaBefore;    ///< ∫ κ from the span's left end to `start`
        double offsetBefore;  ///< ∫ (start - ξ) κ(ξ) dξ over the same
    };

    std::vector<Piece> pieces;
    double spanLength = 0;
    double offsetAtEnd = 0;

    /// How far the tangent at the left end lies from the curve at the fraction t of a piece.
    static double Offset(const Piece& piece, double t) {
        const double h = piece.length;
        const auto& d = piece.curvature.d;
        const double own =
            h * h * t * t * (d[0] / 2 + t * (d[1] / 6 + t * (d[2] / 12 + t * d[3] / 20)));
        return piece.offsetBefore + piece.areaBefore * h * t + own;
    }

    static double Area(const Piece& piece, double t) {
        const auto& d = piece.curvature.d;
        return piece.areaBefore +
               piece.length * t * (d[0] + t * (d[1] / 2 + t * (d[2] / 3 + t * d[3] / 4)));
    }

    /// The deflection from the chord between the span's ends.
    double Deflection(const Piece& piece, double t) const {
        const double x = piece.start + t * piece.length;
        return offsetAtEnd * (x / spanLength) - Offset(piece, t);
    }

    /// Its slope, whose zeros are the extremes of the deflection.
    double Slope(const Piece& piece, double t) const {
        return offsetAtEnd / spanLength - Area(piece, t);
    }

    /// The greatest magnitude of the deflection in a piece, NaN if it is anywhere NaN.
    double GreatestDeflection(const Piece& piece) const;
};

double CSpan::Shape::GreatestDeflection(const Piece& piece) const {
    // The slope is a polynomial of degree 4 at most in t, whose zeros these steps separate.
    constexpr int kSteps = 16;
    constexpr int kBisections = 60;

    double greatest = 0;
    const auto consider = [&](double t) {
        const double y = std::abs(Deflection(piece, t));
        greatest = std::isnan(y) || std::isnan(greatest) ? NAN : std::max(greatest, y);
    };
    double t0 = 0;
    double slope0 = Slope(piece, t0);
    consider(t0);
    for (int step = 1; step <= kSteps; ++step) {
        const double t1 = static_cast<double>(step) / kSteps;
        const double slope1 = Slope(piece, t1);
        consider(t1);
        if ((slope0 < 0 && slope1 > 0) || (slope0 > 0 && slope1 < 0)) {
            double low = t0;
            double high = t1;
            for (int i = 0; i < kBisections && low < high; ++i) {
                const double middle = (low + high) / 2;
                if ((Slope(piece, middle) < 0) == (slope0 < 0)) {
                    low = middle;
                } else {
                    high = middle;
                }
            }
            consider(low);
            consider(high);
        }
        t0 = t1;
        slope0 = slope1;
    }
    return greatest;
}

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

CSpan::Shape CSpan::DeflectedShape(Component moment, double rigidity, bool withoutLeftMoment,
                                   bool withoutRightMoment) const {
    const double leftMoment = withoutLeftMoment ? First().GetMomentsLeft().*moment : 0;
    const double rightMoment = withoutRightMoment ? Last().GetMomentsRight().*moment : 0;
    const auto removed = [&](int point) {
        return leftMoment + (rightMoment - leftMoment) * ((Pos(point) - PosLeft()) / Length());
    };

    Shape shape;
    shape.spanLength = Length();
    double area = 0;
    double offset = 0;
    for (int k = m_left; k < m_right; ++k) {
        const double h = Pos(k + 1) - Pos(k);
        MomentCurve curve = SubSpanMoment(SubSpan(k), h, moment);
        // Less the straight line of the end moments that are left out, and over EI.
        const double r1 = removed(k);
        const double r2 = removed(k + 1);
        curve.d[0] -= r1;
        curve.d[1] -= r2 - r1;
        for (double& coefficient : curve.d) {
            coefficient /= rigidity;
        }

        const Shape::Piece piece{Pos(k) - PosLeft(), h, curve, area, offset};
        shape.pieces.push_back(piece);
        area = Shape::Area(piece, 1);
        offset = Shape::Offset(piece, 1);
    }
    shape.offsetAtEnd = offset;
    return shape;
}

double CSpan::MaxDisp(Component moment, double rigidity) const {
    if (NumSubSpans() < 1 || Length() == 0) return 0;

    const Shape shape = DeflectedShape(moment, rigidity, false, false);
    double greatest = 0;
    for (const Shape::Piece& piece : shape.pieces) {
        const double y = shape.GreatestDeflection(piece);
        if (std::isnan(y)) return y;
        greatest = std::max(greatest, y);
    }
    return greatest;
}

double CSpan::Disp(Component moment, double x, double rigidity, bool withoutLeftMoment,
                   bool withoutRightMoment) const {
    if (NumSubSpans() < 1 || Length() == 0) return 0;
    // Beyond its ends the span deflects no further from its chord.
    if (!(PosLeft() <= x && x <= PosRight())) return 0;

    const Shape shape = DeflectedShape(moment, rigidity, withoutLeftMoment, withoutRightMoment);
    const double along = x - PosLeft();
    for (const Shape::Piece& piece : shape.pieces) {
        if (along > piece.start + piece.length && &piece != &shape.pieces.back()) continue;
        const double t = piece.length != 0 ? (along - piece.start) / piece.length : 0;
        return shape.Deflection(piece, std::clamp(t, 0.0, 1.0));
    }
    return 0;
}

std::pair<double, double> CSpan::MomentBounds(Component moment) const {
    double least = INFINITY;
    double greatest = -INFINITY;
    const auto consider = [&](double value) {
        least = std::min(least, value);
        greatest = std::max(greatest, value);
    };
    for (int k = m_left; k < m_right; ++k) {
        const MomentCurve curve = SubSpanMoment(SubSpan(k), Pos(k + 1) - Pos(k), moment);
        consider(curve.Value(0));
        consider(curve.Value(1));
        // Where the slope d1 + 2 d2 t + 3 d3 t² is 0 inside the sub-span.
        const auto& d = curve.d;
        const auto inside = [&](double t) {
            if (0 < t && t < 1) consider(curve.Value(t));
        };
        if (d[3] != 0) {
            const double discriminant = d[2] * d[2] - 3 * d[1] * d[3];
            if (discriminant >= 0) {
                inside((-d[2] + std::sqrt(discriminant)) / (3 * d[3]));
                inside((-d[2] - std::sqrt(discriminant)) / (3 * d[3]));
            }
        } else if (d[2] != 0) {
            inside(-d[1] / (2 * d[2]));
        }
    }
    return {least, greatest};
}

}  // namespace Korva::Steel
