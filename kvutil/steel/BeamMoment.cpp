#include "kvutil/steel/BeamMoment.h"

#include <stdexcept>

#include <Eigen/LU>

namespace Korva {
namespace {

void FitCubic(CSubSpan& span, double beamLength) {
    const double a = beamLength * span.start;
    const double b = beamLength * span.end;
    // clang-format off
    const Eigen::Matrix4d conditions{
        {1, a, a * a, a * a * a},
        {0, 1, 2 * a, 3 * a * a},
        {1, b, b * b, b * b * b},
        {0, 1, 2 * b, 3 * b * b},
    };
    // clang-format on
    const Eigen::FullPivLU<Eigen::Matrix4d> lu(conditions);
    if (!lu.isInvertible()) throw std::runtime_error("error in calculation of coefficients");

    const Eigen::Vector4d c =
        lu.solve(Eigen::Vector4d(span.startMoment, span.startShear, span.endMoment, span.endShear));
    span.c0 = c[0];
    span.c1 = c[1];
    span.c2 = c[2];
    span.c3 = c[3];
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
    return span->c0 + x * (span->c1 + x * (span->c2 + x * span->c3));
}

double CBeamMoment::Shear(double x) const {
    const CSubSpan* span = FittedSpanAt(x);
    if (span == nullptr) return 0;
    return span->c1 + x * (2 * span->c2 + x * 3 * span->c3);
}

void CBeamMoment::FitCurve() const {
    for (CSubSpan& span : m_subSpans) {
        FitCubic(span, m_length);
    }
    m_fitted = true;
}

int CBeamMoment::SpanAtPos(double fraction) const {
    for (int i = 0; i < NumSubSpan(); ++i) {
        if (m_subSpans[i].start <= fraction && fraction <= m_subSpans[i].end) return i;
    }
    return -1;
}

const CSubSpan* CBeamMoment::FittedSpanAt(double x) const {
    if (!m_fitted) FitCurve();
    const int i = SpanAtPos(x / m_length);
    return i >= 0 ? &m_subSpans[i] : nullptr;
}

}  // namespace Korva
