#pragma once

#include <cstddef>
#include <vector>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"
#include "kvutil/text/ValueList.h"
#include "kvutil/units/Dimension.h"
#include "kvutil/units/Unit.h"

namespace Korva::Data {

/// A list of quantities, typed in display units as numbers and ranges ("1, 2.5 4 to 10 step 2") and
/// held in SI units. The forms without a `CUnit` read and write SI units.
class KVUTIL_API CNumRange {
public:
    CNumRange() = default;
    explicit CNumRange(Dimension dimension) : m_dimension(dimension) {}

    void SetDim(Dimension dimension) { m_dimension = dimension; }
    Dimension Dim() const { return m_dimension; }

    /// Replaces the list with the text's values in ascending order; duplicates stay. With
    /// `noneAllowed` the word "none" means 0.
    ///
    /// A range "a to b step c" runs towards its end whatever the sign of its step: a ± c, a ± 2c,
    /// ... each the double nearest to the decimal that the typed numbers make, in the units typed,
    /// and then divided by the unit's factor. The last may pass the end by a hundredth of a step,
    /// so that rounding does not lose it. A range that follows a range starts at the end of that
    /// one: "1 to 5 step 1 to 10 step 2" gives 1, 2, 3, 4, 5, 7, 9.
    ///
    /// False, leaving the list empty, for a malformed text, for a blank one unless `emptyAllowed`,
    /// for a number that is not finite as typed ("inf") or in SI units, and for a range that does
    /// not advance or would take the list beyond ten million values.
    bool SetString(const CUnit& units, const CString& text, bool emptyAllowed, bool noneAllowed);
    bool SetString(const CString& text, bool emptyAllowed, bool noneAllowed);

    /// Every value to seven significant digits, joined by ", ".
    CString String(const CUnit& units) const;
    CString String() const;

    /// The numbers and ranges as they were typed, in these units; what `AddValue` added is left
    /// out. With `noneAllowed` a single 0 is "none". Each number has seven significant digits,
    /// or as many more as it takes to read back in these units as the same value.
    CString UserString(const CUnit& units, bool noneAllowed) const;

    int NumValue() const { return static_cast<int>(m_values.size()); }

    /// In SI units, counted from 0. Throws `std::out_of_range` outside the list.
    double Value(int index) const { return m_values.at(static_cast<std::size_t>(index)); }

    /// Appends a value in SI units, without sorting.
    void AddValue(double value) { m_values.push_back(value); }

    void Clear();

private:
    std::vector<ValueList::Term> m_terms;  ///< in SI units
    std::vector<double> m_values;
    Dimension m_dimension = Dimension::NONE;
};

}  // namespace Korva::Data
