#include "kvutil/text/RealList.h"

#include <algorithm>
#include <cmath>

#include "kvutil/text/ValueList.h"

namespace Korva::Data {
namespace {

bool AppendRange(std::vector<double>& values, const ValueList::Term& range) {
    if (range.step > 0) return ValueList::AppendSteps(values, range.number, range.to, range.step);
    return range.step < 0 && std::isfinite(range.number) && std::isfinite(range.to) &&
           std::isfinite(range.step);
}

}  // namespace

bool CRealList::SetString(const CString& text) {
    Clear();
    const auto terms = ValueList::Parse(text);
    if (!terms) return false;

    for (const ValueList::Term& term : *terms) {
        if (!term.isRange) {
            AddValue(term.number);
        } else if (!AppendRange(m_values, term)) {
            return false;
        }
    }
    std::ranges::sort(m_values);
    return true;
}

CString CRealList::String() const {
    return ValueList::ExactListText(m_values);
}

bool CRealList::AllValuesPositive() const {
    return std::ranges::none_of(m_values, [](double value) { return value < 0; });
}

}  // namespace Korva::Data
