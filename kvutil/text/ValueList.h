#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

/// The text form of lists of numbers, such as "1, 2.5 4 to 10 step 2", which `CRealList` and
/// `CNumRange` share. What a range means at its end is left to each of them.
namespace Korva::ValueList {

/// No range may make a list longer than this.
inline constexpr std::size_t kMaxValues = 10'000'000;

/// A number, or the words "to `to` step `step`".
struct Term {
    bool isRange = false;
    double number = 0;  ///< for a range the number written before "to", which is in the term before
    double to = 0;
    double step = 0;
};

/// The terms of a text, which are separated by blanks or by ", " and may be in either case. Nothing
/// when the text is empty or malformed; "nan" does not count as a number.
KVUTIL_API std::optional<std::vector<Term>> Parse(const CString& text);

/// Appends `start + step`, and so on by repeated addition, for as long as `limit` is not passed in
/// the direction of `step`. False, with nothing appended, when one of the three is not finite, the
/// steps do not advance, or the list would grow beyond `kMaxValues`.
[[nodiscard]] KVUTIL_API bool AppendSteps(std::vector<double>& values, double start, double limit,
                                          double step);

/// One value, to seven significant digits.
KVUTIL_API CString ValueText(double value);

/// Each value times `factor`, joined by ", ".
KVUTIL_API CString ListText(std::span<const double> values, double factor = 1);

}  // namespace Korva::ValueList
