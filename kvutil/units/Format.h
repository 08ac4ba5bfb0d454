#pragma once

#include "kvutil/Export.h"
#include "kvutil/units/Dimension.h"
#include "kvutil/units/NumFormat.h"
#include "kvutil/units/Unit.h"

namespace Korva::Util {
class CFormat;
}

namespace Vesk {
KVUTIL_API CString StringFrom(double value, const Korva::Util::CFormat& format);
}

namespace Korva::Util {

/// Everything that `Vesk::StringFrom` needs to write one quantity: a number format, the display
/// units, the quantity's dimension, and whether and how its unit follows the number.
///
/// What a constructor is not given is: engineering form with six figures and a zero threshold of
/// 1e-30, SI units, no dimension and no unit label. Figures are kept within 1 to 6.
class KVUTIL_API CFormat {
public:
    CFormat() : CFormat(kDefaultFigures) {}
    explicit CFormat(int figures, double zero = kDefaultZero);
    explicit CFormat(const CNumFormat& numFormat);
    explicit CFormat(Dimension dimension);
    CFormat(const Data::CUnit& units, Dimension dimension, bool includeUnit = false);
    CFormat(int figures, const Data::CUnit& units, Dimension dimension, bool includeUnit = false);
    CFormat(const CNumFormat& numFormat, const Data::CUnit& units, Dimension dimension,
            bool includeUnit = false);

    void SetNumFormat(const CNumFormat& numFormat) { m_numFormat = numFormat; }
    const CNumFormat& NumFormat() const { return m_numFormat; }

    /// Also changes to engineering form.
    void SetSigFig(int figures);

    /// The threshold applies to the value in display units.
    void SetZero(double zero) { m_numFormat.SetZero(zero); }
    double Zero() const { return m_numFormat.Zero(); }

    void SetUnits(const Data::CUnit& units, Dimension dimension);
    const Data::CUnit& Units() const { return m_units; }
    const Data::CUnit* UnitPtr() const { return &m_units; }

    void SetDim(Dimension dimension);
    Dimension Dim() const { return m_dimension; }

    /// `bracket` and `html` are passed to `CUnit::Label`.
    void SetIncludeUnit(bool include, bool bracket = false, bool html = false);
    bool IncludeUnit() const { return m_includeUnit; }
    void SetBracket(bool bracket);
    bool Bracket() const { return m_bracket; }
    void SetHtml(bool html);
    bool Html() const { return m_html; }

    /// A copy for another dimension.
    [[nodiscard]] CFormat WithDim(Dimension dimension) const;
    [[nodiscard]] CFormat For(Dimension dimension) const { return WithDim(dimension); }

    /// A copy that writes the unit label.
    [[nodiscard]] CFormat WithLabel(bool bracket = false, bool html = false) const;

private:
    friend CString Vesk::StringFrom(double value, const CFormat& format);

    static constexpr int kDefaultFigures = 6;
    static constexpr double kDefaultZero = 1e-30;

    /// Works out again what every value is written with.
    void Refresh();

    CNumFormat m_numFormat;
    Data::CUnit m_units;
    Dimension m_dimension = Dimension::NONE;
    bool m_includeUnit = false;
    bool m_bracket = false;
    bool m_html = false;

    double m_conversion = 1;  ///< of the units for the dimension
    CString m_label;          ///< what follows each number
};

}  // namespace Korva::Util
