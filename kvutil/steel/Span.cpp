/*
 * Treats a stretch of a steel member as a run of points from m_left to m_right, where sub-span k
 * joins points k and k + 1. Points and sub-spans lie in lists reached through pointers, so the
 * lists and both indexes must be set before values are asked for. Element guards the lookups and
 * throws when an index falls outside. On top of them the code interpolates forces and moments,
 * forms envelopes and condenses the restraints into one for each end and one along the span.
 */
#include "kvutil/steel/Span.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Korva::Steel {
namespace {

using Data::CRestraint;

template <class T>
const T& Element(const std::vector<T>* elements, int index) {
    // A null list fails like a bad index. std::ssize is signed, so the comparison with an int
    // index involves no conversion to unsigned.
    if (elements == nullptr || index < 0 || index >= std::ssize(*elements)) {
        throw std::out_of_range("CSpan: the span reaches outside its member");
    }
    return (*elements)[index];
}

}  // namespace

CSpan::~CSpan() = default;

bool CSpan::IsValid() const {
    return m_points != nullptr && m_subSpans != nullptr && 0 <= m_left && m_left <= m_right &&
           m_right < std::ssize(*m_points);
}

// A negative index is ignored and the former one stays. The upper limit is not checked until
// IsValid or Element looks at it.
void CSpan::SetCMPIndexLeft(int index) {
    if (index >= 0) m_left = index;
}

void CSpan::SetCMPIndexRight(int index) {
    if (index >= 0) m_right = index;
}

bool CSpan::IsREndOfMember() const {
    return !IsNull() && m_points != nullptr && m_right == std::ssize(*m_points) - 1;
}

double CSpan::InterpolatePosition(double t) const {
    return (1 - t) * PosLeft() + t * PosRight();
}

Vec3<double> CSpan::InterpolateForces(double t) const {
    return Interpolate(t, &CSubSpan::GetForcesLeft, &CSubSpan::GetForcesRight);
}

Vec3<double> CSpan::InterpolateMoments(double t) const {
    return Interpolate(t, &CSubSpan::GetMomentsLeft, &CSubSpan::GetMomentsRight);
}

CSubSpan CSpan::MaxForces() const {
    return Envelope(CSubSpan::Max);
}

CSubSpan CSpan::MinForces() const {
    return Envelope(CSubSpan::Min);
}

// Forces can jump at a point, so the end takes the values on the span's own side of it.
CRestraint CSpan::RestraintEndL() const {
    CRestraint restraint = Point(m_left).GetRestraint();
    restraint.SetForcesAndMoments(First().GetForcesLeft(), First().GetMomentsLeft(), true);
    return restraint;
}

CRestraint CSpan::RestraintEndR() const {
    CRestraint restraint = Point(m_right).GetRestraint();
    restraint.SetForcesAndMoments(Last().GetForcesRight(), Last().GetMomentsRight(), true);
    return restraint;
}

CRestraint CSpan::ContinuousRestraint() const {
    // The highest load, so that one destabilising load anywhere destabilises the whole span and
    // a stabilising one counts only where every load is stabilising.
    CRestraint highest = Point(m_left).GetRestraint();
    for (const CRestraint& restraint : Restraints()) {
        if (restraint.LoadHeight() > highest.LoadHeight()) highest = restraint;
    }
    // Keeps the stored bits common to every sub-span: F1L | TR beside F1L | MAJR leaves F1L. The
    // restraints of the points do not count here.
    int shared = First().GetRestraint().RestFlag();
    for (int k = m_left; k < m_right; ++k) {
        shared &= SubSpan(k).GetRestraint().RestFlag();
    }

    Vec3<double> forces;
    Vec3<double> moments;
    for (int k = m_left; k < m_right; ++k) {
        forces += (SubSpan(k).GetForcesLeft() + SubSpan(k).GetForcesRight()) / 2;
        moments += (SubSpan(k).GetMomentsLeft() + SubSpan(k).GetMomentsRight()) / 2;
    }

    CRestraint along(shared, highest.RefLoadHeight(), highest.LoadHeight());
    // Where the moment reverses, no single flange is in compression throughout, so the sign of the
    // average must not name one.
    along.SetForcesAndMoments(forces / NumSubSpans(), moments / NumSubSpans(),
                              !MajorMomentReverses());
    return along;
}

bool CSpan::IsDestabilized() const {
    return std::ranges::any_of(Restraints(), &CRestraint::IsDestabilized);
}

CString CSpan::GetString(const Util::CDesFormat& format) const {
    return format.Length(PosLeft()) + L" to " + format.Length(PosRight()) + L" = " +
           format.Length(Length());
}

const CMemberPoint& CSpan::Point(int index) const {
    return Element(m_points, index);
}

const CSubSpan& CSpan::SubSpan(int index) const {
    return Element(m_subSpans, index);
}

Vec3<double> CSpan::Interpolate(double t, EndValues left, EndValues right) const {
    if (t <= 0) return (First().*left)();
    if (t >= 1) return (Last().*right)();

    // Rounding, or a span of no length, can still put the position on an end.
    const double x = InterpolatePosition(t);
    if (x <= PosLeft()) return (First().*left)();
    if (x >= PosRight()) return (Last().*right)();

    int k = m_left;
    // Stops at the first sub-span that reaches x. As x now lies strictly between the ends, k + 1
    // does not pass m_right, and the length divided by below is above zero.
    while (Pos(k + 1) < x) {
        ++k;
    }
    const Vec3<double> atEnd = (SubSpan(k).*right)();
    // On an inner point the two sides may differ, so 12 before it and 8 after it give 10.
    if (Pos(k + 1) == x) return (atEnd + (SubSpan(k + 1).*left)()) / 2;

    const Vec3<double> atStart = (SubSpan(k).*left)();
    return atStart + (atEnd - atStart) * ((x - Pos(k)) / (Pos(k + 1) - Pos(k)));
}

CSubSpan CSpan::Envelope(CSubSpan (*choose)(const CSubSpan&, const CSubSpan&)) const {
    // Starts from real values, since zeros would hide a maximum that lies below zero.
    CSubSpan envelope = First();
    for (int k = m_left; k < m_right; ++k) {
        envelope = choose(envelope, SubSpan(k));
    }
    return envelope;
}

std::vector<CRestraint> CSpan::Restraints() const {
    std::vector<CRestraint> restraints;
    for (int i = m_left; i <= m_right; ++i) {
        restraints.push_back(Point(i).GetRestraint());
    }
    for (int k = m_left; k < m_right; ++k) {
        restraints.push_back(SubSpan(k).GetRestraint());
    }
    return restraints;
}

bool CSpan::MajorMomentReverses() const {
    constexpr double kNegligibleMoment = 1.0;
    constexpr double kNegligibleShare = 0.01;

    // Between the points too, where the moment turns inside a sub-span.
    const auto [least, greatest] = MomentBounds(&Vec3<double>::y);
    // With bounds of -5 and 800 the tolerance is 8, so the -5 is no reversal; -20 would be one.
    const double tolerance = std::max(
        kNegligibleMoment, kNegligibleShare * std::max(std::abs(least), std::abs(greatest)));
    return greatest >= tolerance && least <= -tolerance;
}

}  // namespace Korva::Steel
