#pragma once

#include <array>

#include <boost/operators.hpp>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"
#include "kvutil/text/RecordBase.h"
#include "kvutil/units/Dimension.h"

namespace Korva::Data {

/// A choice of display units: a label and a factor for each base dimension, from which those of
/// every other dimension follow.
///
///     CUnit units;
///     units.SetUnitkNm();
///     12500 * units.Conversion(Dimension::MOMENT);    // 12.5
///     units.Label(Dimension::MOMENT, false, false);   // "kNm"
///
/// An index is a place in the catalogue, `CBaseUnits`. Given any other dimension as `base`, an
/// operation changes nothing and answers false, -1, 0.0 or the empty text.
class KVUTIL_API CUnit : public _KorvaBase<1, 0, 0, 1>, public boost::equality_comparable<CUnit> {
public:
    /// Starts as after `Init`, and so converts nothing.
    CUnit();

    /// The caller owns the copy.
    CUnit* Clone() const override;

    /// Compares the labels and the factors, exactly, and nothing else.
    bool operator==(const CUnit& other) const;

    /// Selects the SI unit of every base dimension, with "°C" for temperature.
    void Init();

    /// The index of a catalogue label, or -1. Other spellings, such as "deg", are not found.
    int FindUnit(Dimension base, const CString& label) const;
    int FindUnitNoCase(Dimension base, const CString& label) const;

    /// The index of the current label; -1 when it is not in the catalogue.
    int GetCurSel(Dimension base) const;

    /// Takes the label and the factor of a catalogue unit; false when there is no such unit.
    bool SetCurSel(Dimension base, int index);
    bool SetCurSel(Dimension base, const CString& label);

    /// The label and the factor of a catalogue unit or, for index -1, the current ones.
    CString String(Dimension base, int index) const;
    double Factor(Dimension base, int index) const;

    /// Leaves the label as it is.
    bool SetUnitFactor(Dimension base, double factor);

    /// Takes any label. One from the catalogue brings its factor; any other leaves the factor.
    bool SetUnitString(Dimension base, const CString& label);

    /// The current label. The flag has no effect.
    CString UnitString(Dimension base, bool = false) const;

    /// What a value in SI units is multiplied by to show it in these units.
    double Conversion(Dimension dimension) const;

    /// The unit of a dimension, such as "kN/m²" or "kip-ft"; terms are joined by "-" when force is
    /// in kip or lbf. `bracket` puts it in square brackets, unless it is empty, and `html` writes
    /// powers as `<sup>` elements. What divides comes last: `DAMPING` and `IMPULSE_PER_LENGTH` are
    /// "kNs/m". Metric terms stand side by side, as in "kNm", but a term after a metre, and a
    /// time in ms or min after any term, is set apart by "-": `ANG_DAMPING` is "kNm-s/rad", which
    /// cannot be read as kN·ms, and `DAMPING` with time in ms is "kN-ms/m", not kN·m·s per metre.
    /// A term that is not a metric unit is set apart too: `INERTIA` in t and ft is "t-ft²", not
    /// tf·t², and `MOMENT` in kN and ft "kN-ft". A unit that is itself a quotient is bracketed
    /// under a power, as a divisor or before a factor: "(kip.s²/in)-in²".
    CString Label(Dimension dimension, bool bracket = false, bool html = false) const;

    /// The named unit systems. Each sets every base dimension but `ANGLE`.
    void SetUnitSi();
    void SetUnitkNm();
    void SetUnitkNm_ms();
    void SetUnitKipft();
    void SetUnitKipin();

    /// Whether the labels are those of the system; the factors are not compared. A new `CUnit` is
    /// not SI in this sense, since that system has "K" for temperature.
    bool IsUnitSi() const;
    bool IsUnitkNm() const;
    bool IsUnitkNm_ms() const;
    bool IsUnitKipft() const;
    bool IsUnitKipin() const;

    /// Whether the current label is a metric one. Times always count as metric; velocities, angles
    /// and strains never do.
    bool IsUnitMetric(Dimension base) const;

    /// A copy that shows displacements in "mm" in place of "m" or "cm", and "in" in place of "ft".
    CUnit mm_or_inch() const;

    /// A summary such as "kN  (m, mm, cm)  t  N/mm²  (s, min, day)  °C  m/s²  MJ". The flag has no
    /// effect.
    CString BuildUnitString(bool = false) const;

    /// The display name, such as "Force/Length"; empty for a dimension without one. With
    /// `nameNone`, `Dimension::NONE` gives "<null>".
    static CString DimensionLabel(Dimension dimension, bool nameNone = false);

    /// The stored form, such as "FORCE_PER_LENGTH", "2ND_MOMENT_AREA" or "NULL". It is "UNDEF" for
    /// `ENERGY_PER_MASS` and for a number that is no dimension.
    static CString DimensionString(Dimension dimension);

    /// Reads a stored form or an alias such as "TEMP", in any case and with or without "UNIT_"
    /// before it. Anything else gives `Dimension::UNDEF`.
    static Dimension DimensionID(const CString& text);

    /// The dimension that a number of the older numbering stands for, or `Dimension::UNDEF`.
    static Dimension MapDimension(int olderNumber);

private:
    std::array<double, kNumBaseDimensions> m_dUnitFactor;
    std::array<CString, kNumBaseDimensions> m_csUnitString;
};

}  // namespace Korva::Data
