#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kvutil/numerics/CondEvaluate.h"

using Korva::Util::CCondEvaluate;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const CString text = std::wstring(data, data + size);
    CCondEvaluate evaluator;
    evaluator.AddSymbols({{L"a", 1}, {L"B", 2}});

    double value = 0;
    const bool wellFormed = evaluator.EvalExpression(text, value, true) == 0;
    if (value != 0) std::abort();

    // What passes the check can fail only on a name or a domain, and only the latter has a value.
    const int error = evaluator.EvalExpression(text, value, false);
    if (error == 0 || error == CCondEvaluate::kEvaluationError) return 0;
    if (value != 0 || (wellFormed && error != CCondEvaluate::kUnknownSymbol)) std::abort();
    return 0;
}
