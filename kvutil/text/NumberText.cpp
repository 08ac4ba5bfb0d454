/*
 * Converts between numbers and text, and tests whether a text is a number. Narrow integers are
 * read as long and then checked for range, a float is read as a double, and the tests in Vesk read
 * the text and drop the value. StringIsInteger and StringIsFloat convert nothing: they walk over
 * the characters, so they judge form and not range.
 */
#include "kvutil/text/NumberText.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cwchar>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "kvutil/platform/Digits.h"
#include "kvutil/platform/Locale.h"

namespace Vesk {
namespace {

constexpr int kDecimal = 10;

const wchar_t* OrEmpty(const wchar_t* text) {
    return text != nullptr ? text : L"";
}

template <class Integer>
bool ReadInteger(Integer (*read)(const wchar_t*, wchar_t**, int), const wchar_t* text,
                 Integer& value) {
    text = OrEmpty(text);
    wchar_t* end = nullptr;
    // The C functions set errno on failure but never reset it, so an old ERANGE would make this
    // read fail.
    errno = 0;
    const Integer number = read(text, &end, kDecimal);
    // For an empty text end stays at the terminator, so it passes with 0, while "12a" stops at the
    // a and fails.
    if (*end != 0 || errno == ERANGE) return false;
    // The C library turns "-1" into the largest unsigned number.
    if (std::is_unsigned_v<Integer> && number != 0 && std::wcschr(text, L'-') != nullptr) {
        return false;
    }
    value = number;
    return true;
}

/// Reads a `long` and keeps it only if it fits in `Integer`.
template <class Integer>
bool ReadNarrowInteger(const wchar_t* text, Integer& value) {
    long number = 0;
    if (!StringTo(text, number) || !std::in_range<Integer>(number)) return false;
    value = static_cast<Integer>(number);
    return true;
}

template <class Number>
bool ReadsWithin(const CString& text, Number lo, Number hi) {
    Number value{};
    // The type of the limits picks the overload. A NaN fails both comparisons, so "nan" lies in no
    // range.
    return StringTo(text, value) && lo <= value && value <= hi;
}

}  // namespace

CString StringFrom(int value) {
    return StringFrom(static_cast<long long>(value));
}

CString StringFrom(long value) {
    return StringFrom(static_cast<long long>(value));
}

CString StringFrom(long long value) {
    const std::string digits = std::to_string(value);
    return std::wstring(digits.begin(), digits.end());
}

CString StringFrom(unsigned int value) {
    return StringFrom(static_cast<long long>(value));
}

CString StringFrom(unsigned long value) {
    // Where long has 64 bits, the upper half of the unsigned range does not fit in long long, so
    // this cannot go through it as the others do.
    return FormatString(L"%lu", value);
}

CString StringFrom(float value) {
    return StringFrom(static_cast<double>(value));
}

CString StringFrom(double value) {
    constexpr int kFigures = 14;
    return Korva::Platform::GeneralNumberText(value == 0 ? 0.0 : value, kFigures);
}

bool StringTo(const wchar_t* text, short& value) {
    return ReadNarrowInteger(text, value);
}

bool StringTo(const wchar_t* text, int& value) {
    return ReadNarrowInteger(text, value);
}

bool StringTo(const wchar_t* text, long& value) {
    return ReadInteger(std::wcstol, text, value);
}

bool StringTo(const wchar_t* text, unsigned int& value) {
    return ReadNarrowInteger(text, value);
}

bool StringTo(const wchar_t* text, unsigned long& value) {
    return ReadInteger(std::wcstoul, text, value);
}

bool StringTo(const wchar_t* text, float& value) {
    double number = 0;
    const bool whole = StringTo(text, number);
    value = static_cast<float>(number);
    // "1e39" is finite as a double but infinite as a float, and fails; "inf" is infinite in both
    // and passes.
    return whole && (std::isfinite(value) || !std::isfinite(number));
}

bool StringTo(const wchar_t* text, double& value) {
    text = OrEmpty(text);
    wchar_t* end = nullptr;
    errno = 0;
    value = std::wcstod(text, &end);
    // ERANGE can also mean a number too small, which is not refused; only an infinite result is an
    // overflow.
    const bool overflows = errno == ERANGE && std::isinf(value);
    return end != text && *end == 0 && !overflows;
}

bool StringTo(const wchar_t* text, CString& value) {
    value = text;
    if (!value.str().starts_with(L'"') || !value.str().ends_with(L'"')) return true;
    // A lone quote both starts and ends the text, and taking two characters off it would ask for a
    // length of -1.
    if (value.GetLength() < 2) return false;
    value = value.Mid(1, value.GetLength() - 2);
    return true;
}

bool IsInteger(const CString& text) {
    return ReadsWithin(text, INT_MIN, INT_MAX);
}

bool IsNumeric(const CString& text) {
    double value = 0;
    return StringTo(text, value);
}

bool IsInRange(const CString& text, int lo, int hi) {
    return ReadsWithin(text, lo, hi);
}

bool IsInRange(const CString& text, double lo, double hi) {
    return ReadsWithin(text, lo, hi);
}

}  // namespace Vesk

namespace Korva {
namespace {

/// Drops the first character if it is one of `set`.
bool SkipOneOf(std::wstring_view& text, std::wstring_view set) {
    if (text.empty() || set.find(text.front()) == set.npos) return false;
    text.remove_prefix(1);
    return true;
}

/// Drops the leading digits; false when there are none.
bool SkipDigits(std::wstring_view& text) {
    // The search gives npos when only digits are left, and min turns that into the whole length.
    const std::size_t count = std::min(text.find_first_not_of(L"0123456789"), text.size());
    text.remove_prefix(count);
    return count > 0;
}

}  // namespace

bool StringIsInteger(const CString& text) {
    std::wstring_view rest = text;
    SkipOneOf(rest, L"-");
    return SkipDigits(rest) && rest.empty();
}

bool StringIsFloat(const CString& text) {
    static const wchar_t decimalPoint = Platform::UserDecimalPoint();

    std::wstring_view rest = text;
    SkipOneOf(rest, L"-");
    SkipDigits(rest);
    SkipOneOf(rest, {&decimalPoint, 1});
    SkipDigits(rest);
    if (SkipOneOf(rest, L"eE")) {
        SkipOneOf(rest, L"-+");
        if (!SkipDigits(rest)) return false;
    }
    // With '.' as the point, "1.2.3" leaves ".3" over and is refused.
    return rest.empty();
}

}  // namespace Korva
