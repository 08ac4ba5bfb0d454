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
    /// A range "a to b step c" gives a + c, a + 2c, ... up to b, or down to it with a negative
    /// step: "10 to 0 step -2" gives 10, 8, 6, 4, 2, 0. Each value is the double nearest to the
    /// decimal that the typed numbers make, so "0 to 1 step 0.1" holds 0.3 as "0.3" reads. The end
    /// is in the list when the steps reach it within a hundredth of a step, so "0 to 1.5 step 0.1"
    /// has 16 values. A range that follows a range starts at the end of that one: "1 to 5 step 1
    /// to 10 step 2" gives 1, 2, 3, 4, 5, 7, 9. A step that leads away from the end gives nothing
    /// but the first number.
    ///
    /// False, leaving the list empty, for an empty or malformed text, and for one that holds a
    /// number that is not finite ("inf"). False, leaving the values so far, for a range that has a
    /// step of zero or one too small to change the values, or would take the list beyond ten
    /// million values.
    bool SetString(const CString& text);

    /// The values joined by ", ", each with seven significant digits or as many more as it takes
    /// to read back as the same value, so that `SetString` of the text gives this list again.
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
