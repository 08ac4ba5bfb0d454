/*
 * Parses any bytes as an expression, and aborts unless a failed parse keeps its error and gives
 * zero, and a valid one gives the same value in brackets.
 */
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kvutil/numerics/Evaluate.h"

using Korva::Util::CEvaluate;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const CString input = std::wstring(data, data + size);
    CEvaluate().SetSymbolValues(input);

    CEvaluate evaluator;
    CString text = input;
    const int error = evaluator.Parse(text);
    for (int i = 0; i < evaluator.NumSymbol(); ++i) {
        // The symbols get -1.5, -0.75, 0, 0.75 and so on, so negative values and zero occur too.
        evaluator.AddSymbol(evaluator.SymbolKey(i), 0.75 * i - 1.5);
    }
    const double value = evaluator.Value();
    if (error != 0) {
        if (value != 0 || evaluator.Error() != error) std::abort();
        return 0;
    }

    // Brackets round a valid expression never change its value.
    CString bracketed = L'(' + input + L')';
    if (evaluator.Parse(bracketed) != 0) std::abort();
    const double again = evaluator.Value();
    // NaN never equals itself, so a pair of NaNs needs its own test.
    if (again != value && !(std::isnan(again) && std::isnan(value))) std::abort();
    return 0;
}
