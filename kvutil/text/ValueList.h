#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

/// The text form of lists of numbers, such as "1, 2.5 4 to 10 step 2", which `CRealList` and
/// `CNumRange` share, and the one rule by which a range becomes values.
namespace Korva::ValueList {

/// No range may make a list longer than this.
inline constexpr std::size_t kMaxValues = 10'000'000;

/// A number, or the words "to `to` step `step`".
struct Term {
    bool isRange = false;
    /// For a range, where it starts: the number written before "to", or the end of the range
    /// before it when one range follows another ("1 to 5 step 1 to 10 step 2" runs on from 5).
    double number = 0;
    double to = 0;
    double step = 0;
};

/// The last value of a range may pass its end by this fraction of a step, so that rounding in the
/// typed numbers does not lose it.
inline constexpr double kEndAllowance = 0.01;

/// The terms of a text, which are separated by blanks or by ", " and may be in either case. Nothing
/// when the text is empty or malformed; "nan" and "inf" do not count as numbers.
KVUTIL_API std::optional<std::vector<Term>> Parse(const CString& text);

/// Appends `start + i * step` for i = 1, 2, ..., for as long as the value does not pass `end` by
/// more than `kEndAllowance` of a step. Each value is the double nearest to the exact sum of the
/// decimals that `start` and `step` were typed as (the shortest that read back as them), so that
/// no rounding builds up and "0 to 1 step 0.1" gives the doubles of 0.1, 0.2, 0.3 ... Where the
/// two are too far apart in size for that, the values are computed in doubles, and a last value
/// that differs from `end` only by rounding is `end` itself. A step that points away from `end`
/// appends nothing. False, with nothing appended, when one of the three is not finite, the step is
/// zero or too small to change the values, or the list would grow beyond `kMaxValues`.
[[nodiscard]] KVUTIL_API bool AppendSteps(std::vector<double>& values, double start, double end,
                                          double step);

/// One value, to seven significant digits.
KVUTIL_API CString ValueText(double value);

/// `value * factor` with seven significant digits, or with as few more as it takes for the text,
/// read and divided by `factor`, to give `value` again.
KVUTIL_API CString ExactValueText(double value, double factor = 1);

/// Each value times `factor`, joined by ", ".
KVUTIL_API CString ListText(std::span<const double> values, double factor = 1);

/// Each value in the form of `ExactValueText`, joined by ", ".
KVUTIL_API CString ExactListText(std::span<const double> values);

}  // namespace Korva::ValueList
