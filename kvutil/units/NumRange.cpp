/*
 * Turns a typed list of numbers and stepped ranges into SI values and writes it back in chosen
 * units. SetString keeps two results: the terms in their parsed order, which UserString writes
 * out, and the expanded, sorted values, which String lists. Typed numbers are divided by the
 * unit's conversion factor, so with a factor of 1000 a typed 250 is held as 0.25.
 */
#include "kvutil/units/NumRange.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Korva::Data {
namespace {

using ValueList::Term;

constexpr const wchar_t* kNone = L"none";

bool AppendValues(std::vector<double>& values, const Term& term) {
    if (!term.isRange) {
        values.push_back(term.number);
        return true;
    }
    // The step takes the direction of the range, so 10 to 4 with step 2 advances by -2.
    const double step = std::copysign(term.step, term.to - term.number);
    return ValueList::AppendSteps(values, term.number, term.to, step);
}

CString TermText(const Term& term, double conversion) {
    const auto shown = [conversion](double si) {
        return ValueList::ExactValueText(si, conversion);
    };
    return term.isRange ? L"to " + shown(term.to) + L" step " + shown(term.step)
                        : shown(term.number);
}

}  // namespace

bool CNumRange::SetString(const CUnit& units, const CString& text, bool emptyAllowed,
                          bool noneAllowed) {
    // Clearing first and storing only at the end means that a rejected text leaves the range
    // empty, not with its former content.
    Clear();
    const CString trimmed = CString(text).Trim();
    if (trimmed.IsEmpty()) return emptyAllowed;

    const bool isNone = noneAllowed && trimmed.CompareNoCase(kNone) == 0;
    auto terms = ValueList::Parse(isNone ? L"0" : trimmed);
    if (!terms) return false;

    // The steps are taken in the units typed, so that they are the decimals typed, and then
    // turned into SI units.
    const double conversion = units.Conversion(m_dimension);
    std::vector<double> values;
    for (Term& term : *terms) {
        if (!AppendValues(values, term)) return false;
        term.number /= conversion;
        term.to /= conversion;
        term.step /= conversion;
    }
    for (double& value : values) {
        value /= conversion;
        if (!std::isfinite(value)) return false;  // beyond the doubles in SI units
    }
    // Equal values stay side by side, as sorting merges nothing.
    std::ranges::sort(values);
    m_terms = std::move(*terms);
    m_values = std::move(values);
    return true;
}

bool CNumRange::SetString(const CString& text, bool emptyAllowed, bool noneAllowed) {
    return SetString(CUnit(), text, emptyAllowed, noneAllowed);
}

CString CNumRange::String(const CUnit& units) const {
    return ValueList::ListText(m_values, units.Conversion(m_dimension));
}

CString CNumRange::String() const {
    return String(CUnit());
}

CString CNumRange::UserString(const CUnit& units, bool noneAllowed) const {
    // SetString stores "none" as a plain 0, so a typed 0 also comes back as "none" here.
    if (noneAllowed && m_terms.size() == 1 && m_terms.front().number == 0) return kNone;

    const double conversion = units.Conversion(m_dimension);
    CString text;
    for (const Term& term : m_terms) {
        text += TermText(term, conversion) + L' ';
    }
    return text.TrimRight();
}

void CNumRange::Clear() {
    m_terms.clear();
    m_values.clear();
}

}  // namespace Korva::Data
