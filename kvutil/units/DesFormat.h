#pragma once

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"
#include "kvutil/units/DimDouble.h"
#include "kvutil/units/Dimension.h"
#include "kvutil/units/Unit.h"

/// A number of design output: engineering form with four figures, or "NaN", "Infinity" or
/// "-Infinity". One smaller in magnitude than `zero` is "0.0". Nothing is converted.
KVUTIL_API CString FormatDesValue(double value, double zero);

namespace Korva::Util {

/// Writes the quantities of design output, to four figures.
class KVUTIL_API CDesFormat {
public:
    CDesFormat() = default;
    explicit CDesFormat(const Data::CUnit& units) : m_units(units) {}

    bool operator==(const CDesFormat&) const = default;

    Data::CUnit GetUnits() const { return m_units; }

    /// The name of the unit palette: "EURO", "SI", "US" or, as after construction, "NONE".
    CString GetPalette() const;

    /// Each takes a value in SI units and writes it in display units with its label: "2.500kN".
    CString Moment(const double& v) const { return Quantity(v, Dimension::MOMENT); }
    CString Force(const double& v) const { return Quantity(v, Dimension::FORCE); }
    CString Length(const double& v) const { return Quantity(v, Dimension::LENGTH); }
    CString LengthSmall(const double& v) const { return Quantity(v, Dimension::DISP); }
    CString AreaCS(const double& v) const { return Quantity(v, Dimension::CS_AREA); }
    CString LCubed(const double& v) const { return Quantity(v, Dimension::FIRST_MOMENT_AREA); }
    CString LFourth(const double& v) const { return Quantity(v, Dimension::SECOND_MOMENT_AREA); }
    CString LSixth(const double& v) const { return Quantity(v, Dimension::WARP_CONST); }
    CString Stress(const double& v) const { return Quantity(v, Dimension::STRESS); }
    CString ForcePerLength(const double& v) const {
        return Quantity(v, Dimension::FORCE_PER_LENGTH);
    }
    CString AreaCSPerLength(const double& v) const {
        return Quantity(v, Dimension::CS_AREA_PER_LENGTH);
    }

    /// A plain number without surplus zeros: "0.5", "12.0". Below 1e-10 it is "0.0".
    CString NoDim(const double& value) const;

    /// A utilisation ratio in report mark-up: "<b>0.8500</b>" or, from a magnitude of 1,
    /// "<red><b>1.050</b>(!)</red>". The value decides that, not its rounded text. Infinity is red
    /// but not bold. NaN is "<b>NaN</b>" and not red, so a check that could not be worked out must
    /// pass infinity to be shown as failed.
    CString Util(const double& ratio) const;

    CString Int(int value) const;

    CString Moment(const CDimDouble& v) const { return Moment(v.Double()); }
    CString Force(const CDimDouble& v) const { return Force(v.Double()); }
    CString Length(const CDimDouble& v) const { return Length(v.Double()); }
    CString LengthSmall(const CDimDouble& v) const { return LengthSmall(v.Double()); }
    CString AreaCS(const CDimDouble& v) const { return AreaCS(v.Double()); }
    CString LCubed(const CDimDouble& v) const { return LCubed(v.Double()); }
    CString LFourth(const CDimDouble& v) const { return LFourth(v.Double()); }
    CString LSixth(const CDimDouble& v) const { return LSixth(v.Double()); }
    CString Stress(const CDimDouble& v) const { return Stress(v.Double()); }
    CString NoDim(const CDimDouble& v) const { return NoDim(v.Double()); }
    CString Util(const CDimDouble& v) const { return Util(v.Double()); }

private:
    enum class Palette { Euro, Si, Us, None };

    CString Quantity(double value, Dimension dimension) const;

    Data::CUnit m_units;
    Palette m_palette = Palette::None;
};

}  // namespace Korva::Util
