// Reads any text as a list of values, with and without units.

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "kvutil/platform/Unicode.h"
#include "kvutil/text/RealList.h"
#include "kvutil/text/ValueList.h"
#include "kvutil/units/NumRange.h"

namespace {

using namespace Korva;

/// Millions of values are allowed, but sorting them would leave no time for other inputs.
bool IsVeryLong(const CString& text) {
    constexpr double kManySteps = 1e4;
    // A text that does not parse gives an empty vector here, so it is not called long and still
    // goes to both readers.
    for (const auto& term : ValueList::Parse(text).value_or(std::vector<ValueList::Term>())) {
        // A range from 0 to 50000 in steps of 1 gives 50000 and is skipped. An infinite or NaN
        // quotient does not count as long.
        const double steps = std::abs((term.to - term.number) / term.step);
        if (term.isRange && std::isfinite(steps) && steps > kManySteps) return true;
    }
    return false;
}

template <class List>
void RequireAscending(const List& list) {
    if (list.NumValue() == 0) std::abort();
    for (int i = 1; i < list.NumValue(); ++i) {
        // Written as a negated <= so that a NaN aborts as well; a plain > would let it through.
        if (!(list.Value(i - 1) <= list.Value(i))) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const CString text = Platform::FromUtf8({reinterpret_cast<const char*>(data), size});
    if (IsVeryLong(text)) return 0;

    Data::CRealList reals;
    if (reals.SetString(text)) RequireAscending(reals);

    Data::CUnit units;
    units.SetUnitKipin();
    Data::CNumRange range(Dimension::LENGTH);
    const bool accepted = range.SetString(units, text, false, true);
    if (accepted) RequireAscending(range);
    // A refused text must leave the range without values, and the user string must be empty
    // exactly when the text was refused.
    if (!accepted && range.NumValue() != 0) std::abort();
    if (range.UserString(units, true).IsEmpty() == accepted) std::abort();
    return 0;
}
