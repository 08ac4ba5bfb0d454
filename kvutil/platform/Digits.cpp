#include "kvutil/platform/Digits.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "kvutil/platform/Characters.h"
#include "kvutil/platform/Locale.h"
#include "kvutil/platform/Unicode.h"

namespace Korva::Platform {
namespace {

/// No double has more significant decimal digits than this.
constexpr int kExactDigits = 767;

/// The digits of the text "d.ddde+xx" from `first` to `last`, which it overwrites.
Digits FromScientificText(char* first, char* last) {
    char* const exponentMark = std::find(first, last, 'e');
    int exponent = 0;
    std::from_chars(exponentMark + (exponentMark[1] == '+' ? 2 : 1), last, exponent);
    return {std::string(first, std::remove(first, exponentMark, '.')), exponent + 1};
}

/// The digits of a positive value, with a tie going to the even digit.
Digits NearestDigits(double value, int count) {
    std::array<char, kExactDigits + 16> buffer;
    char* const first = buffer.data();
    char* const last =
        std::to_chars(first, first + buffer.size(), value, std::chars_format::scientific, count - 1)
            .ptr;
    return FromScientificText(first, last);
}

/// How many decimal places a value other than zero has: as many as it has binary places.
int DecimalPlaces(double value) {
    constexpr int kBits = std::numeric_limits<double>::digits;
    int exponent = 0;
    const double fraction = std::frexp(std::abs(value), &exponent);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, kBits));
    return std::max(kBits - std::countr_zero(mantissa) - exponent, 0);
}

/// Whether a decimal number that is out of range is too large rather than too small.
bool Overflows(std::string_view number) {
    const std::size_t exponentMark = std::min(number.find_first_of("eE"), number.size());
    const std::string_view mantissa = number.substr(0, exponentMark);
    const auto point = static_cast<double>(std::min(mantissa.find('.'), mantissa.size()));
    const auto firstDigit = static_cast<double>(mantissa.find_first_of("123456789"));
    const long long exponent =
        exponentMark < number.size() ? std::strtoll(&number[exponentMark + 1], nullptr, 10) : 0;
    return point - firstDigit + static_cast<double>(exponent) > 0;
}

}  // namespace

void AddOneToLastDigit(Digits& number) {
    for (auto digit = number.digits.rbegin(); digit != number.digits.rend(); ++digit) {
        if (*digit != '9') {
            ++*digit;
            return;
        }
        *digit = '0';
    }
    number.digits.front() = '1';
    ++number.pointPosition;
}

Digits ShortestDigits(double value) {
    if (!std::isfinite(value)) throw std::domain_error("a value that is not finite has no digits");
    if (value == 0) return {"0", 0, std::signbit(value)};
    constexpr std::size_t kLongest = 32;  // "-d.dddddddddddddddde-xxx" and more
    std::array<char, kLongest> buffer;
    char* const first = buffer.data();
    char* const last =
        std::to_chars(first, first + buffer.size(), std::abs(value), std::chars_format::scientific)
            .ptr;
    Digits number = FromScientificText(first, last);
    number.negative = value < 0;
    return number;
}

Digits SignificantDigits(double value, int count) {
    if (!std::isfinite(value)) throw std::domain_error("a value that is not finite has no digits");
    count = std::max(count, 1);
    const auto size = static_cast<std::size_t>(count);
    if (value == 0) return {std::string(size, '0'), 0, std::signbit(value)};

    // One more digit decides the rounding, unless it is a 5, which may itself be rounded up.
    Digits number = NearestDigits(std::abs(value), std::min(count, kExactDigits) + 1);
    if (number.digits.back() == '5') {
        const int allDigits = number.pointPosition + DecimalPlaces(value);
        if (allDigits > std::ssize(number.digits))
            number = NearestDigits(std::abs(value), allDigits);
    }

    const bool roundUp = number.digits.size() > size && number.digits[size] >= '5';
    number.digits.resize(size, '0');
    if (roundUp) AddOneToLastDigit(number);
    number.negative = value < 0;
    return number;
}

CString GeneralNumberText(double value, int significantDigits) {
    if (!std::isfinite(value) || value == 0) return FormatString(L"%g", value);

    constexpr int kSmallestPlainExponent = -4;
    const Digits number = SignificantDigits(value, significantDigits);
    const int exponent = number.pointPosition - 1;
    const bool plain = exponent >= kSmallestPlainExponent && exponent < std::ssize(number.digits);

    const int leadingZeros = plain ? std::max(-exponent, 0) : 0;
    const int wholeDigits = plain ? std::max(number.pointPosition, 1) : 1;
    const CString digits = CString(L'0', leadingZeros) + FromUtf8(number.digits);
    const CString fraction = digits.Mid(wholeDigits).TrimRight(L'0');

    CString text = (number.negative ? L"-" : L"") + digits.Left(wholeDigits);
    if (!fraction.IsEmpty()) text += CurrentDecimalPoint() + fraction;
    if (!plain) text.AppendFormat(L"e%+03d", exponent);
    return text;
}

}  // namespace Korva::Platform

double strtod2(const char* text, char** end) {
    const char* first = text;
    while (Korva::Platform::IsSpace(*first)) {
        ++first;
    }
    const bool negative = *first == '-';
    if (negative || *first == '+') ++first;

    // Not strlen: reading through a long text would measure all the rest of it at every number.
    const std::size_t length = std::strspn(first, "0123456789.eE+-infatyINFATY");
    double magnitude = 0;
    const auto [last, error] = std::from_chars(first, first + length, magnitude);
    const bool found = error != std::errc::invalid_argument && *first != '-';
    if (end != nullptr) *end = const_cast<char*>(found ? last : text);
    if (!found) return 0;

    if (error == std::errc::result_out_of_range) {
        magnitude = Korva::Platform::Overflows({first, last}) ? HUGE_VAL : 0;
        errno = ERANGE;
    }
    return negative ? -magnitude : magnitude;
}
