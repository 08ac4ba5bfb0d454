#include "kvutil/text/ValueList.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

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
    return Vesk::StringTo(word, number) && std::isfinite(number);
}

__extension__ using Wide = __int128;

/// An exact decimal number, `digits` times ten to the power `exponent`.
struct Decimal {
    Wide digits = 0;
    int exponent = 0;
};

/// The decimal that `value` was typed as: the shortest one that reads back as `value`, so that
/// 0.1 is one tenth.
Decimal DecimalOf(double value) {
    constexpr std::size_t kRoom = 32;
    char text[kRoom];
    const auto [end, error] =
        std::to_chars(text, text + kRoom, value, std::chars_format::scientific);
    Decimal decimal;
    bool negative = false;
    int fractionDigits = 0;
    bool inFraction = false;
    const char* at = text;
    for (; at != end && *at != 'e'; ++at) {
        if (*at == '-') {
            negative = true;
        } else if (*at == '.') {
            inFraction = true;
        } else {
            decimal.digits = decimal.digits * 10 + (*at - '0');
            fractionDigits += inFraction ? 1 : 0;
        }
    }
    int power = 0;
    if (at != end) std::from_chars(at[1] == '+' ? at + 2 : at + 1, end, power);
    decimal.exponent = power - fractionDigits;
    if (negative) decimal.digits = -decimal.digits;
    return decimal;
}

/// Ten to the power `power`, for 0 <= `power` <= 38.
Wide PowerOfTen(int power) {
    Wide result = 1;
    for (int i = 0; i < power; ++i) {
        result *= 10;
    }
    return result;
}

/// The double nearest to `digits` times ten to the power `exponent`.
double NearestDouble(Wide digits, int exponent) {
    constexpr Wide kExactInteger = Wide{1} << std::numeric_limits<double>::digits;
    constexpr int kExactPowersOfTen = 22;
    const Wide size = digits < 0 ? -digits : digits;
    if (size <= kExactInteger && std::abs(exponent) <= kExactPowersOfTen) {
        // Both are exact doubles, so one operation rounds once, to the nearest.
        const auto integer = static_cast<double>(digits);
        const auto scale = static_cast<double>(PowerOfTen(std::abs(exponent)));
        return exponent >= 0 ? integer * scale : integer / scale;
    }
    std::string text;
    for (Wide rest = size; rest > 0 || text.empty(); rest /= 10) {
        text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(rest % 10)));
    }
    if (digits < 0) text.insert(text.begin(), '-');
    text += 'e' + std::to_string(exponent);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

/// The steps `start + i * step` as exact decimals, where the two fit: the start and the step
/// over a common power of ten, with room for `count` steps.
struct DecimalSteps {
    Wide start = 0;
    Wide step = 0;
    int exponent = 0;

    static std::optional<DecimalSteps> Of(double start, double step, std::size_t count) {
        // Well inside the 38 digits of the integers, for the start, the step and their count.
        constexpr int kMostDigits = 36;
        constexpr int kDigitsOfCount = 8;
        static_assert(kMaxValues < 100'000'000);
        const Decimal first = DecimalOf(start);
        const Decimal increment = DecimalOf(step);
        const int exponent = std::min(first.exponent, increment.exponent);
        const int firstShift = first.exponent - exponent;
        const int stepShift = increment.exponent - exponent;
        constexpr int kDigitsOfDouble = std::numeric_limits<double>::max_digits10;
        if (firstShift + kDigitsOfDouble > kMostDigits ||
            stepShift + kDigitsOfDouble + kDigitsOfCount > kMostDigits || count > kMaxValues) {
            return std::nullopt;
        }
        return DecimalSteps{first.digits * PowerOfTen(firstShift),
                            increment.digits * PowerOfTen(stepShift), exponent};
    }

    double Value(std::size_t i) const {
        return NearestDouble(start + static_cast<Wide>(i) * step, exponent);
    }
};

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
    // Near the largest double the allowance past the end may be infinite, and so may a step
    // beyond the end, which is not within however far the allowance reaches.
    const double allowedEnd = end + kEndAllowance * step;
    const auto isWithin = [&](std::size_t i) {
        const double value = std::fma(static_cast<double>(i), step, start);
        return std::isfinite(value) && (step > 0 ? value <= allowedEnd : value >= allowedEnd);
    };
    const double span = end - start;
    const double steps = std::isfinite(span) ? span / step : end / step - start / step;
    const double estimate = std::floor(steps + kEndAllowance);
    if (!(estimate >= 0)) return 0;
    if (estimate > static_cast<double>(kMaxValues)) return kMaxValues + 1;

    auto count = static_cast<std::size_t>(estimate);
    while (count > 0 && !isWithin(count)) {
        --count;
    }
    // A step too small to move the value keeps every further one within: count no more than a
    // list may hold.
    while (count <= kMaxValues && isWithin(count + 1)) {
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
    const std::optional<DecimalSteps> decimal = DecimalSteps::Of(start, step, count);
    double previous = start;
    for (std::size_t i = 1; i <= count; ++i) {
        const double product = static_cast<double>(i) * step;
        double value = decimal ? decimal->Value(i) : start + product;
        const double slack = kRoundingSlack * (std::abs(start) + std::abs(product) + std::abs(end));
        if (!decimal && i == count && std::abs(value - end) <= slack) value = end;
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
    return Platform::GeneralNumberText(value == 0 ? 0.0 : value, kSignificantDigits);  // no "-0"
}

CString ExactValueText(double value, double factor) {
    const double product = value * factor;
    const double shown = product == 0 ? 0.0 : product;  // zero has no sign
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
