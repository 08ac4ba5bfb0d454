#pragma once

#include <vector>

#include "kvutil/Export.h"

namespace Korva {

/// One piece of a `CBeamMoment`. It has nothing to do with `Steel::CSubSpan`.
struct CSubSpan {
    /// Fractions of the beam's length.
    double start = 0;
    double end = 0;

    double startMoment = 0;
    double startShear = 0;
    double endMoment = 0;
    double endShear = 0;

    /// The moment is c0 + c1 x + c2 x² + c3 x³ at the distance x from the start of the *beam*.
    /// These are up to date only after the beam has been asked for a moment or a shear. For a short
    /// sub-span far along the beam they lose figures to cancellation, so `CBeamMoment` itself
    /// works in the sub-span's own coordinates and does not use them.
    double c0 = 0;
    double c1 = 0;
    double c2 = 0;
    double c3 = 0;
};

/// The bending moment along a beam: in each sub-span, the cubic that has the given moment and shear
/// at both ends. That is exact for a load that varies linearly.
///
/// The first query after a change fits the cubics, so even constant queries must not come from two
/// threads at once.
class KVUTIL_API CBeamMoment {
public:
    CBeamMoment() = default;
    explicit CBeamMoment(double length) : m_length(length) {}
    CBeamMoment(const CBeamMoment&) = default;
    CBeamMoment& operator=(const CBeamMoment&) = default;
    virtual ~CBeamMoment();

    void SetLength(double length);

    /// Divides the beam anew at ascending fractions of its length, such as {0, 0.5, 1}: not at
    /// lengths along it. The new sub-spans carry no moment.
    void SetSubSpans(std::vector<double> positions);

    /// Throws `std::runtime_error` when there is no sub-span `i`.
    void SetMoment(int i, double startMoment, double startShear, double endMoment, double endShear);

    int NumSubSpan() const { return static_cast<int>(m_subSpans.size()); }
    bool SubSpanExist(int i) const { return 0 <= i && i < NumSubSpan(); }
    /// Throws `std::out_of_range` when there is none.
    const CSubSpan& SubSpan(int i) const { return m_subSpans.at(i); }

    /// The moment, and its slope, at the distance `x` along the beam. Where two sub-spans meet the
    /// earlier one answers; outside them all the answer is 0, but a position within rounding of
    /// the first start or the last end (1e-12 of the length) is that end. The sub-span is found by
    /// bisection, so a query costs log n. Each sub-span's cubic is fitted in
    /// coordinates scaled to the sub-span, so any sub-span of non-zero length fits, however short
    /// and in whatever unit of length: a point load drawn 1 mm wide on a 100 m beam is exact. Both
    /// throw `std::runtime_error` "error in calculation of coefficients" when a sub-span has no
    /// length (or the beam none), or does not run forwards between the fractions 0 and 1.
    double Moment(double x) const;
    double Shear(double x) const;

protected:
    void FitCurve() const;

    /// The sub-span at a fraction of the length, or -1. The sub-spans must ascend, as the fit
    /// requires.
    int SpanAtPos(double fraction) const;

private:
    /// Null outside the sub-spans.
    const CSubSpan* FittedSpanAt(double x) const;

    mutable std::vector<CSubSpan> m_subSpans;
    double m_length = 0;
    mutable bool m_fitted = false;
};

}  // namespace Korva
