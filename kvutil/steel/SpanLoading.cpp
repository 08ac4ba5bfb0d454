// How a span is loaded, judged from its forces and moments.

#include <algorithm>
#include <cmath>

#include "kvutil/steel/Span.h"

namespace Korva::Steel {
namespace {

constexpr double kNegligible = 1.0;  // N or Nm
constexpr double kRelativeTolerance = 0.001;
constexpr double kPointLoadLength = 0.001;  // m
constexpr double kSmallEndMoment = 100.0;   // Nm

// The allowance grows with the value but never falls below `kNegligible`, which governs up to
// 1000: 500 N is allowed 1 N, and 20000 N is allowed 20 N.
double Tolerance(double value) {
    return std::max(kNegligible, kRelativeTolerance * std::abs(value));
}

// The allowance comes from `a` alone, so swapping the arguments can change a borderline answer.
// The test for equality also lets equal infinities through, whose difference is NaN.
bool AreClose(double a, double b) {
    return a == b || std::abs(a - b) < Tolerance(a);
}

/// Whether a force changes by more than one part in a thousand of the greatest that the span
/// carries in that direction, so that rounding, as where the shear passes through 0, is no load.
bool Differ(double a, double b, double greatest) {
    // The comparison is strict, so a direction that carries no force at all gives 0 > 0 and counts
    // as unchanged. With a greatest force of 50000 N, a change must exceed 50 N.
    return std::abs(a - b) > kRelativeTolerance * greatest;
}

// Each direction is measured against its own greatest force, so a large axial force does not hide
// a change in a small shear.
bool Differ(const Vec3<double>& a, const Vec3<double>& b, const Vec3<double>& greatest) {
    return Differ(a.x, b.x, greatest.x) || Differ(a.y, b.y, greatest.y) ||
           Differ(a.z, b.z, greatest.z);
}

Vec3<double> Magnitudes(const Vec3<double>& forces) {
    return {std::abs(forces.x), std::abs(forces.y), std::abs(forces.z)};
}

/// False for a `moment` of 0.
bool IsAbout(double moment, double expected) {
    constexpr double kMomentTolerance = 0.05;
    // The error is relative to `moment`, not to `expected`: 100 against 96 is 4% off and passes,
    // 100 against 106 is 6% off and fails. A `moment` of 0 divides to infinity or NaN, and both
    // fail the comparison.
    return std::abs((moment - expected) / moment) <= kMomentTolerance;
}

}  // namespace

bool CSpan::IsMinorAxisLoaded() const {
    return ShearChanges(&Vec3<double>::z);
}

bool CSpan::IsMajorAxisLoaded() const {
    return ShearChanges(&Vec3<double>::y);
}

bool CSpan::IsLoaded(bool includeSingle) const {
    if (NumSubSpans() == 1 && !includeSingle) return false;
    const Vec3<double> greatest = GreatestForces();
    for (int k = m_left; k < m_right; ++k) {
        const Vec3<double> atEnd = SubSpan(k).GetForcesRight();
        if (Differ(SubSpan(k).GetForcesLeft(), atEnd, greatest)) return true;
        // The last sub-span has no neighbour within the span, so what follows the right end is
        // left out.
        if (k + 1 < m_right && Differ(SubSpan(k + 1).GetForcesLeft(), atEnd, greatest)) return true;
    }
    return false;
}

bool CSpan::IsLoadedWithPointLoad() const {
    if (NumSubSpans() <= 1) return false;
    const Vec3<double> greatest = GreatestForces();
    for (int k = m_left; k < m_right; ++k) {
        const Vec3<double> atEnd = SubSpan(k).GetForcesRight();
        // A change along a longer sub-span is taken as distributed load and passed over; only a
        // short one counts here.
        if (IsShort(k) && Differ(SubSpan(k).GetForcesLeft(), atEnd, greatest)) return true;
        if (k + 1 < m_right && Differ(SubSpan(k + 1).GetForcesLeft(), atEnd, greatest)) return true;
    }
    return false;
}

bool CSpan::IsLoadedWithCentrePointLoad() const {
    if (NumSubSpans() == 1) return false;

    const Vec3<double> greatest = GreatestForces();
    // The position is compared as a fraction of the length, so on a 6 m span a point within 6 mm
    // of 3 m is central.
    const auto isCentral = [this](int point) {
        return std::abs((Pos(point) - PosLeft()) / Length() - 0.5) < kRelativeTolerance;
    };
    for (int k = m_left; k < m_right; ++k) {
        const Vec3<double> atEnd = SubSpan(k).GetForcesRight();
        // A load spread over a short sub-span is placed at that sub-span's left point, and a jump
        // between two neighbours at the point they share.
        if (IsShort(k) && Differ(SubSpan(k).GetForcesLeft(), atEnd, greatest)) {
            if (!isCentral(k)) return false;
        } else if (k + 1 < m_right && Differ(SubSpan(k + 1).GetForcesLeft(), atEnd, greatest)) {
            if (!isCentral(k + 1)) return false;
        }
    }
    return true;
}

bool CSpan::IsLoadedWithUDL() const {
    if (NumSubSpans() == 1) return false;

    // A sub-span of no length and no load has no slope (0 / 0), so the next one sets the standard.
    double firstSlope = NAN;
    for (int k = m_left; k < m_right; ++k) {
        const double atStart = SubSpan(k).GetForcesLeft().z;
        const double atEnd = SubSpan(k).GetForcesRight().z;
        if (IsShort(k) && !AreClose(atStart, atEnd)) return false;
        if (k + 1 < m_right && !AreClose(SubSpan(k + 1).GetForcesLeft().z, atEnd)) return false;

        // For example, Fz falling from 10000 N to 4000 N over 2 m and then to -2000 N over the
        // next 2 m gives -3000 N/m both times, a single slope.
        const double slope = (atEnd - atStart) / (Pos(k + 1) - Pos(k));
        if (std::isnan(firstSlope)) firstSlope = slope;
        // A NaN slope makes this comparison false, so a sub-span of no length and no load does not
        // spoil the match.
        if (std::abs(firstSlope - slope) >= Tolerance(atEnd)) return false;
    }
    return true;
}

bool CSpan::IsLeftEndPtLoadOnly() const {
    if (std::abs(First().GetMomentsLeft().y) >= kNegligible) return false;
    // With dMy/dx = Fz and no moment at the tip, My at the far end is the tip's shear times the
    // length: 2000 N over 3 m gives 6000 Nm, and about 5714 to 6316 Nm is accepted.
    return IsContinuous() &&
           IsAbout(Last().GetMomentsRight().y, Length() * First().GetForcesLeft().z);
}

bool CSpan::IsRightEndPtLoadOnly() const {
    if (std::abs(Last().GetMomentsRight().y) >= kNegligible) return false;
    // The sign turns because My is followed back from the tip at the right: 2000 N there over 3 m
    // calls for -6000 Nm at the left end.
    return IsContinuous() &&
           IsAbout(First().GetMomentsLeft().y, -Length() * Last().GetForcesRight().z);
}

// The 5% is of the moment at the far end, so this and its right-hand twin can disagree: 100 Nm at
// the left and 95.1 Nm at the right fail here (5.2%) but pass there (4.9%).
bool CSpan::IsLeftEndMomentLoadOnly() const {
    return IsAbout(Last().GetMomentsRight().y, First().GetMomentsLeft().y);
}

bool CSpan::IsRightEndMomentLoadOnly() const {
    return IsAbout(First().GetMomentsLeft().y, Last().GetMomentsRight().y);
}

bool CSpan::IsLeftEndMomentLoaded() const {
    return std::abs(First().GetMomentsLeft().y) <= kSmallEndMoment;
}

bool CSpan::IsRightEndMomentLoaded() const {
    return std::abs(Last().GetMomentsRight().y) <= kSmallEndMoment;
}

// Magnitudes are taken before the maximum, so -8000 N outweighs 5000 N. The forces are read at
// both ends of each sub-span.
Vec3<double> CSpan::GreatestForces() const {
    Vec3<double> greatest;
    for (int k = m_left; k < m_right; ++k) {
        greatest = CSubSpan::Max(greatest, Magnitudes(SubSpan(k).GetForcesLeft()));
        greatest = CSubSpan::Max(greatest, Magnitudes(SubSpan(k).GetForcesRight()));
    }
    return greatest;
}

bool CSpan::IsShort(int subSpan) const {
    return std::abs(Pos(subSpan + 1) - Pos(subSpan)) < kPointLoadLength;
}

// Unlike `Differ`, this measures a change against the local shear: a drop from 5000 N to 4990 N
// exceeds its allowance of 5 N, however large the shear is elsewhere.
bool CSpan::ShearChanges(Component shear) const {
    if (NumSubSpans() <= 1) return false;
    for (int k = m_left; k < m_right; ++k) {
        const double atEnd = SubSpan(k).GetForcesRight().*shear;
        if (!AreClose(SubSpan(k).GetForcesLeft().*shear, atEnd)) return true;
        if (k + 1 < m_right && !AreClose(SubSpan(k + 1).GetForcesLeft().*shear, atEnd)) return true;
    }
    return false;
}

/// Whether My and Fz run on unchanged from each sub-span into the next, so that no point load or
/// moment acts between the ends.
bool CSpan::IsContinuous() const {
    // A single sub-span has no inner joint, so the loop does not run and the span counts as
    // continuous.
    for (int k = m_left; k + 1 < m_right; ++k) {
        const CSubSpan& next = SubSpan(k + 1);
        if (!AreClose(next.GetMomentsLeft().y, SubSpan(k).GetMomentsRight().y)) return false;
        if (!AreClose(next.GetForcesLeft().z, SubSpan(k).GetForcesRight().z)) return false;
    }
    return true;
}

}  // namespace Korva::Steel
