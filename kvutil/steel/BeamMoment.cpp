#include "kvutil/steel/BeamMoment.h"

#include <stdexcept>

#include <Eigen/LU>

namespace Korva {
namespace {

/// The cubic with the given value and slope at `a`, then at `b`.
std::array<double, 4> FitCubic(double a, double b, const std::array<double, 4>& values) {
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

    const Eigen::Vector4d c = lu.solve(Eigen::Vector4d(values.data()));
    return {c[0], c[1], c[2], c[3]};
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
    m_subSpans[i].values = {startMoment, startShear, endMoment, endShear};
    m_fitted = false;
}

double CBeamMoment::Moment(double x) const {
    const CSubSpan* span = FittedSpanAt(x);
    if (span == nullptr) return 0;
    const auto& c = span->coefficients;
    return c[0] + x * (c[1] + x * (c[2] + x * c[3]));
}

double CBeamMoment::Shear(double x) const {
    const CSubSpan* span = FittedSpanAt(x);
    if (span == nullptr) return 0;
    const auto& c = span->coefficients;
    return c[1] + x * (2 * c[2] + x * 3 * c[3]);
}

void CBeamMoment::FitCurve() const {
    for (CSubSpan& span : m_subSpans) {
        span.coefficients = FitCubic(m_length * span.start, m_length * span.end, span.values);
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
