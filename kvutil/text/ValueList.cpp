#include "kvutil/text/ValueList.h"

#include <cmath>

#include "kvutil/platform/Digits.h"
#include "kvutil/text/NumberText.h"
#include "kvutil/text/Splitting.h"

namespace Korva::ValueList {
namespace {

constexpr int kSignificantDigits = 7;
constexpr std::size_t kWordsInRange = 4;  // "to", its number, "step" and its number

std::vector<CString> WordsOf(CString text) {
    text.Trim().MakeLower().Replace(L", ", L" ");
    return SplitTokens(text, L" ");
}

bool ReadNumber(const CString& word, double& number) {
    return Vesk::StringTo(word, number) && !std::isnan(number);
}

/// Reads the range that `words` start with.
bool ReadRange(std::span<const CString> words, Term& range) {
    return words.size() >= kWordsInRange && ReadNumber(words[1], range.to) && words[2] == L"step" &&
           ReadNumber(words[3], range.step);
}

}  // namespace

std::optional<std::vector<Term>> Parse(const CString& text) {
    const std::vector<CString> words = WordsOf(text);
    std::vector<Term> terms;
    for (std::span<const CString> rest = words; !rest.empty();) {
        Term term{.isRange = !terms.empty() && rest.front() == L"to"};
        if (term.isRange) {
            term.number = terms.back().isRange ? terms.back().step : terms.back().number;
            if (!ReadRange(rest, term)) return std::nullopt;
        } else if (!ReadNumber(rest.front(), term.number)) {
            return std::nullopt;
        }
        terms.push_back(term);
        rest = rest.subspan(term.isRange ? kWordsInRange : 1);
    }
    if (terms.empty()) return std::nullopt;
    return terms;
}

bool AppendSteps(std::vector<double>& values, double start, double limit, double step) {
    if (!std::isfinite(start) || !std::isfinite(limit) || !std::isfinite(step) || step == 0) {
        return false;
    }
    const auto isWithin = [&](double value) { return step > 0 ? value <= limit : value >= limit; };

    // Counted first, so that a range that is refused takes no memory.
    std::size_t size = values.size();
    for (double value = start; isWithin(value + step); value += step) {
        if (value + step == value || ++size > kMaxValues) return false;
    }
    for (double value = start + step; values.size() < size; value += step) {
        values.push_back(value);
    }
    return true;
}

CString ValueText(double value) {
    return Platform::GeneralNumberText(value, kSignificantDigits);
}

CString ListText(std::span<const double> values, double factor) {
    CString text;
    for (const double value : values) {
        if (!text.IsEmpty()) text += L", ";
        text += ValueText(value * factor);
    }
    return text;
}

}  // namespace Korva::ValueList
