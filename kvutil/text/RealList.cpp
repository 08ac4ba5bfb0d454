#include "kvutil/text/RealList.h"

#include <algorithm>

#include "kvutil/text/ValueList.h"

namespace Korva::Data {

bool CRealList::SetString(const CString& text) {
    Clear();
    const auto terms = ValueList::Parse(text);
    if (!terms) return false;

    for (const ValueList::Term& term : *terms) {
        if (!term.isRange) {
            AddValue(term.number);
        } else if (!ValueList::AppendSteps(m_values, term.number, term.to, term.step)) {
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
