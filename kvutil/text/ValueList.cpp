#include "kvutil/text/ValueList.h"

#include <cmath>
#include <limits>

#include "kvutil/platform/Digits.h"
#include "kvutil/text/NumberText.h"
#include "kvutil/text/Splitting.h"

namespace Korva::ValueList {
namespace {

constexpr int kSignificantDigits = 7;
constexpr int kDigitsOfAnyDouble = std::numeric_limits<double>::max_digits10;
constexpr std::size_t kWordsInRange = 4;  // "to", its number, "step" and its number

/// How far, in units of the values' own size, `start + n * step` may lie from a typed end that it
/// stands for: a few roundings of the sum and of the product.
constexpr double kRoundingSlack = 4 * std::numeric_limits<double>::epsilon();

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

/// Where the term after `term` starts, if it is a range.
double EndOf(const Term& term) {
    return term.isRange ? term.to : term.number;
}

/// How many steps from `start` stay within the allowance past `end`; more than `kMaxValues`
/// when there are too many to count.
std::size_t StepsWithin(double start, double end, double step) {
    const double allowedEnd = end + kEndAllowance * step;
    const auto isWithin = [&](std::size_t i) {
        const double value = start + static_cast<double>(i) * step;
        return step > 0 ? value <= allowedEnd : value >= allowedEnd;
    };
    const double estimate = std::floor((end - start) / step + kEndAllowance);
    if (!(estimate >= 0)) return 0;
    if (estimate > static_cast<double>(kMaxValues)) return kMaxValues + 1;

    auto count = static_cast<std::size_t>(estimate);
    while (count > 0 && !isWithin(count)) {
        --count;
    }
    while (isWithin(count + 1)) {
        ++count;
    }
    return count;
}

}  // namespace

std::optional<std::vector<Term>> Parse(const CString& text) {
    const std::vector<CString> words = WordsOf(text);
    std::vector<Term> terms;
    for (std::span<const CString> rest = words; !rest.empty();) {
        Term term{.isRange = !terms.empty() && rest.front() == L"to"};
        if (term.isRange) {
            term.number = EndOf(terms.back());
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

bool AppendSteps(std::vector<double>& values, double start, double end, double step) {
    if (!std::isfinite(start) || !std::isfinite(end) || !std::isfinite(step) || step == 0) {
        return false;
    }
    const std::size_t count = StepsWithin(start, end, step);
    if (count > kMaxValues - std::min(values.size(), kMaxValues)) return false;

    const std::size_t oldSize = values.size();
    double previous = start;
    for (std::size_t i = 1; i <= count; ++i) {
        const double product = static_cast<double>(i) * step;
        double value = start + product;
        const double slack = kRoundingSlack * (std::abs(start) + std::abs(product) + std::abs(end));
        if (i == count && std::abs(value - end) <= slack) value = end;
        if (value == previous) {
            values.resize(oldSize);
            return false;
        }
        values.push_back(value);
        previous = value;
    }
    return true;
}

CString ValueText(double value) {
    return Platform::GeneralNumberText(value, kSignificantDigits);
}

CString ExactValueText(double value, double factor) {
    const double shown = value * factor;
    if (!std::isfinite(shown)) return ValueText(shown);
    for (int digits = kSignificantDigits; digits < kDigitsOfAnyDouble; ++digits) {
        const CString text = Platform::GeneralNumberText(shown, digits);
        double readBack = 0;
        if (Vesk::StringTo(text, readBack) && readBack / factor == value) return text;
    }
    return Platform::GeneralNumberText(shown, kDigitsOfAnyDouble);
}

CString ListText(std::span<const double> values, double factor) {
    CString text;
    for (const double value : values) {
        if (!text.IsEmpty()) text += L", ";
        text += ValueText(value * factor);
    }
    return text;
}

CString ExactListText(std::span<const double> values) {
    CString text;
    for (const double value : values) {
        if (!text.IsEmpty()) text += L", ";
        text += ExactValueText(value);
    }
    return text;
}

}  // namespace Korva::ValueList
