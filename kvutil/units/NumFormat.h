#pragma once

#include <climits>
#include <cstdint>

#include "kvutil/Export.h"

namespace Korva::Util {

/// How a number is written. Any other value counts as `General`. Every mode rounds the exact
/// value of the double, with an exact tie away from zero (2.5 to no places is "3", while 1.2345,
/// whose double lies below the tie, is "1.234" to four figures), and writes zero without a sign.
enum class NumFormat : std::int32_t {
    General = 0,      ///< the form of "%.14g"
    Engineering = 1,  ///< 0.001230, 1234., 123500., then powers of a thousand: 1.235E+6, 123.5E-6
    Decimal = 2,      ///< 1234.50, or scientific with four figures when that text is too wide for
                      ///< the field
    Scientific = 3,   ///< 1.235E+3, 2.000E-1; a power of ten below 1 is written as 10.00E-2
};

/// A way of writing numbers, for `Vesk::StringFrom`. Each mode keeps a precision of its own. The
/// default is engineering form with four figures and a zero threshold of about 1e-12.
class KVUTIL_API CNumFormat {
public:
    CNumFormat() = default;

    /// `count` is the figures or the places of that mode; unlike the setters, this does not limit
    /// it. `force` counts only in decimal mode. A `zero` from the largest float up means the
    /// default.
    CNumFormat(NumFormat format, int count, double zero, bool force = false);

    CNumFormat(const CNumFormat&) = default;
    CNumFormat& operator=(const CNumFormat&) = default;
    virtual ~CNumFormat() = default;

    bool operator==(const CNumFormat&) const = default;

    void Reset() { *this = CNumFormat(); }

    void SetFormat(NumFormat format) { m_format = format; }
    NumFormat Format() const { return m_format; }

    /// Whether decimal mode writes its places however wide the number is.
    void SetForceDec(bool force) { m_forceDecimals = force; }
    bool ForceDec() const { return m_forceDecimals; }

    /// Figures are kept within 1 to 6.
    void SetEngSigFig(int figures);
    int EngSigFig() const { return m_engineeringFigures; }
    void SetSciSigFig(int figures);
    int SciSigFig() const { return m_scientificFigures; }

    /// Places are kept within 0 to 6. The flag has no effect; see `SetForceDec`.
    void SetDecDecPla(int places, bool = false);
    int DecDecPla() const { return m_decimalPlaces; }

    /// A value smaller in magnitude than this is written as zero, without a sign.
    void SetZero(double zero) { m_zero = zero; }
    double Zero() const { return m_zero; }

    /// The width of the field in characters; until it is set, what the mode needs. No text is
    /// padded to it.
    void SetWidth(int width) { m_width = width; }
    int Width() const;

    /// One digit more or fewer in the current mode; false when that cannot be.
    bool PrecisionInc();
    bool PrecisionDec();

private:
    static constexpr int kWidthNotSet = INT_MAX;

    /// The setting of the current mode; null in general mode.
    int* Precision();

    NumFormat m_format = NumFormat::Engineering;
    bool m_forceDecimals = false;
    int m_engineeringFigures = 4;
    int m_decimalPlaces = 2;
    int m_scientificFigures = 4;
    int m_width = kWidthNotSet;
    double m_zero = 1e-12F;
};

}  // namespace Korva::Util
