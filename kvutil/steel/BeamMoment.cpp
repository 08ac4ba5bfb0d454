#include "kvutil/steel/BeamMoment.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Korva {
namespace {

/// The cubic of a sub-span in t = (x - a) / h, where the sub-span runs from a to a + h: it has the
/// end moments at t = 0 and 1 and the end shears times h as its slopes there. In these coordinates
/// the conditions are the same for every sub-span, however short or far along the beam, so the
/// fit loses nothing to rounding.
struct LocalCubic {
    double d0, d1, d2, d3;

    /// The Hermite cubic, which is the exact solution of those four conditions.
    static LocalCubic Fit(const CSubSpan& span, double h) {
        const double m0 = span.startMoment;
        const double m1 = span.endMoment;
        const double s0 = h * span.startShear;
        const double s1 = h * span.endShear;
        return {m0, s0, 3 * (m1 - m0) - 2 * s0 - s1, 2 * (m0 - m1) + s0 + s1};
    }

    double Value(double t) const { return d0 + t * (d1 + t * (d2 + t * d3)); }
    double Slope(double t) const { return d1 + t * (2 * d2 + t * 3 * d3); }
};

double Start(const CSubSpan& span, double beamLength) {
    return beamLength * span.start;
}

double Length(const CSubSpan& span, double beamLength) {
    return beamLength * span.end - beamLength * span.start;
}

/// The same cubic in the distance x from the start of the beam, for a caller that reads the
/// coefficients: with t = (x - a)/h, expands each power of (x - a).
void StoreBeamCoefficients(CSubSpan& span, const LocalCubic& local, double a, double h) {
    const double e1 = local.d1 / h;
    const double e2 = local.d2 / (h * h);
    const double e3 = local.d3 / (h * h * h);
    span.c0 = local.d0 - a * e1 + a * a * e2 - a * a * a * e3;
    span.c1 = e1 - 2 * a * e2 + 3 * a * a * e3;
    span.c2 = e2 - 3 * a * e3;
    span.c3 = e3;
}

/// A sub-span that runs backwards, or beyond the beam, would never be found or would stand for
/// another stretch of it, as when the positions are lengths and not fractions: every query would
/// answer without a sign that the division is wrong.
bool LiesAlongTheBeam(const CSubSpan& span) {
    return 0 <= span.start && span.start < span.end && span.end <= 1;
}

void FitCubic(CSubSpan& span, double beamLength) {
    const double a = Start(span, beamLength);
    const double h = Length(span, beamLength);
    if (!(LiesAlongTheBeam(span) && h != 0 && std::isfinite(h) && std::isfinite(a))) {
        throw std::runtime_error("error in calculation of coefficients");
    }
    StoreBeamCoefficients(span, LocalCubic::Fit(span, h), a, h);
}

}  // namespace

CBeamMoment::~CBeamMoment() = default;

void CBeamMoment::SetLength(double length) {
    m_length = length;
    m_fitted = false;
}

void CBeamMoment::SetSubSpans(std::vector<double> positions) {
    m_subSpans.clear();
    m_fitted = false;
    for (std::size_t i = 1; i < positions.size(); ++i) {
        m_subSpans.push_back({.start = positions[i - 1], .end = positions[i]});
    }
}

void CBeamMoment::SetMoment(int i, double startMoment, double startShear, double endMoment,
                            double endShear) {
    if (!SubSpanExist(i)) throw std::runtime_error("Undefined sub-span");
    CSubSpan& span = m_subSpans[i];
    span.startMoment = startMoment;
    span.startShear = startShear;
    span.endMoment = endMoment;
    span.endShear = endShear;
    m_fitted = false;
}

double CBeamMoment::Moment(double x) const {
    const CSubSpan* span = FittedSpanAt(x);
    if (span == nullptr) return 0;
    const double h = Length(*span, m_length);
    return LocalCubic::Fit(*span, h).Value((x - Start(*span, m_length)) / h);
}

double CBeamMoment::Shear(double x) const {
    const CSubSpan* span = FittedSpanAt(x);
    if (span == nullptr) return 0;
    const double h = Length(*span, m_length);
    return LocalCubic::Fit(*span, h).Slope((x - Start(*span, m_length)) / h) / h;
}

void CBeamMoment::FitCurve() const {
    for (CSubSpan& span : m_subSpans) {
        FitCubic(span, m_length);
    }
    m_fitted = true;
}

int CBeamMoment::SpanAtPos(double fraction) const {
    // Of the beam's length: far more than a position worked out by a few sums can be off by, and
    // far less than any distance that matters.
    constexpr double kRounding = 1e-12;

    if (m_subSpans.empty()) return -1;
    const double first = m_subSpans.front().start;
    const double last = m_subSpans.back().end;
    if (fraction < first && first - fraction <= kRounding) fraction = first;
    if (fraction > last && fraction - last <= kRounding) fraction = last;
    if (!(first <= fraction && fraction <= last)) return -1;

    // The ends ascend, so the first sub-span that ends at or after the fraction holds it.
    const auto span = std::ranges::lower_bound(m_subSpans, fraction, {}, &CSubSpan::end);
    return span != m_subSpans.end() && span->start <= fraction
               ? static_cast<int>(span - m_subSpans.begin())
               : -1;
}

const CSubSpan* CBeamMoment::FittedSpanAt(double x) const {
    if (!m_fitted) FitCurve();
    const int i = SpanAtPos(x / m_length);
    return i >= 0 ? &m_subSpans[i] : nullptr;
}

}  // namespace Korva
