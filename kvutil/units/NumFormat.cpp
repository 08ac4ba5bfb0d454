/*
 * Holds the mode, precisions, field width and zero threshold with which a number is written.
 * Precision picks the setting that belongs to the current mode, and the constructor and the two
 * stepping methods work through it, so they leave the settings of the other modes untouched. The
 * setters for figures and places clamp their input, but the constructor stores its count as given.
 */
#include "kvutil/units/NumFormat.h"

#include <algorithm>
#include <limits>

namespace Korva::Util {
namespace {

constexpr int kMinFigures = 1;
constexpr int kMinPlaces = 0;
constexpr int kMaxPrecision = 6;

constexpr int kPlainWidth = 10;

/// Adds room for the sign, the point and an exponent such as "E+12".
int WidthOfFigures(int figures) {
    constexpr int kOtherCharacters = 6;
    // The constructor takes unlimited counts, so the sum is capped: INT_MAX figures give INT_MAX
    // instead of overflowing, and 4 figures give 10.
    return std::min(figures, INT_MAX - kOtherCharacters) + kOtherCharacters;
}

}  // namespace

CNumFormat::CNumFormat(NumFormat format, int count, double zero, bool force)
    : m_format(format), m_forceDecimals(force && format == NumFormat::Decimal) {
    if (int* precision = Precision()) *precision = count;
    // A NaN fails this comparison too and leaves the default threshold in place.
    if (zero < std::numeric_limits<float>::max()) m_zero = zero;
}

void CNumFormat::SetEngSigFig(int figures) {
    m_engineeringFigures = std::clamp(figures, kMinFigures, kMaxPrecision);
}

void CNumFormat::SetSciSigFig(int figures) {
    m_scientificFigures = std::clamp(figures, kMinFigures, kMaxPrecision);
}

void CNumFormat::SetDecDecPla(int places, bool) {
    m_decimalPlaces = std::clamp(places, kMinPlaces, kMaxPrecision);
}

int CNumFormat::Width() const {
    if (m_width != kWidthNotSet) return m_width;
    switch (m_format) {
        case NumFormat::General:
        case NumFormat::Decimal:
            return kPlainWidth;
        case NumFormat::Engineering:
            return WidthOfFigures(m_engineeringFigures);
        case NumFormat::Scientific:
            return WidthOfFigures(m_scientificFigures);
    }
    return 0;
}

bool CNumFormat::PrecisionInc() {
    int* precision = Precision();
    // A count of 9 from the constructor cannot grow, but PrecisionDec still takes it down to 8.
    if (precision == nullptr || *precision >= kMaxPrecision) return false;
    ++*precision;
    return true;
}

bool CNumFormat::PrecisionDec() {
    const int least = m_format == NumFormat::Decimal ? kMinPlaces : kMinFigures;
    int* precision = Precision();
    if (precision == nullptr || *precision <= least) return false;
    --*precision;
    return true;
}

int* CNumFormat::Precision() {
    switch (m_format) {
        case NumFormat::Engineering:
            return &m_engineeringFigures;
        case NumFormat::Decimal:
            return &m_decimalPlaces;
        case NumFormat::Scientific:
            return &m_scientificFigures;
        default:
            return nullptr;
    }
}

}  // namespace Korva::Util
