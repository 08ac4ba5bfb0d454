#pragma once

#include <cstddef>
#include <vector>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

namespace Korva::Data {

/// A list of real numbers, typed as numbers and ranges: "1, 2.5 4 to 10 step 2".
class KVUTIL_API CRealList {
public:
    /// Replaces the list with the text's values in ascending order; duplicates stay.
    ///
    /// A range adds its step again and again, with no allowance for rounding, so "0 to 1 step 0.1"
    /// ends just below 1 and "0 to 0.3 step 0.1" ends at 0.2. With a negative step it gives its
    /// first number alone.
    ///
    /// False, leaving the list empty, for an empty or malformed text. False, leaving the values so
    /// far, for a range that is not finite, has a step below 1e-10 in size, does not advance, or
    /// would take the list beyond ten million values.
    bool SetString(const CString& text);

    /// The values to seven significant digits, joined by ", ".
    CString String() const;

    int NumValue() const { return static_cast<int>(m_values.size()); }

    /// Counted from 0. Throws `std::out_of_range` outside the list.
    double Value(int index) const { return m_values.at(static_cast<std::size_t>(index)); }

    void Clear() { m_values.clear(); }

    /// Appends without sorting.
    void AddValue(double value) { m_values.push_back(value); }

    /// Whether no value is below 0.
    bool AllValuesPositive() const;

private:
    std::vector<double> m_values;
};

}  // namespace Korva::Data
