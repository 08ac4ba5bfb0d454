#include "kvutil/units/private/NumberWriters.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>

#include "kvutil/platform/Digits.h"
#include "kvutil/platform/Locale.h"
#include "kvutil/text/NumberText.h"

namespace Korva::Util {
namespace {

using Platform::Digits;

/// A format may be constructed with any count of figures or places; no more are written than this.
constexpr int kMostDigits = 100;

CString ZeroText(int places) {
    if (places < 0) return {};
    if (places == 0) return L"0";
    return L'0' + Platform::CurrentDecimalPoint() + CString(L'0', places);
}

void AppendDecimalPoint(std::wstring& text) {
    text += Platform::CurrentDecimalPoint();
}

/// Appends narrow characters one by one, which makes no wide copy of them first.
void AppendNarrow(const char* first, const char* last, std::wstring& text) {
    for (; first != last; ++first) {
        text.push_back(static_cast<unsigned char>(*first));
    }
}

/// Appends "E+n" or "E-n".
void AppendExponent(int exponent, std::wstring& text) {
    char digits[std::numeric_limits<int>::digits10 + 2];
    const char* const first = std::begin(digits);
    const char* const last = std::to_chars(std::begin(digits), std::end(digits), exponent).ptr;
    text += exponent > 0 ? L"E+" : L"E";
    AppendNarrow(first, last, text);
}

/// Appends the digits with `wholeDigits` of them before the point, which is never left out. Zeros
/// fill any gap between the digits and the point, and an exponent makes up the size.
void AppendWithPoint(const Digits& number, int wholeDigits, std::wstring& text) {
    const int count = static_cast<int>(number.digits.size());
    const char* const digits = number.digits.data();
    const char* const point = digits + std::clamp(wholeDigits, 0, count);
    text.reserve(text.size() + number.digits.size() + std::size(L"-0.E+308"));

    if (number.negative) text += L'-';
    AppendNarrow(digits, point, text);
    if (wholeDigits > count) text.append(wholeDigits - count, L'0');
    if (wholeDigits < 1) text += L'0';
    AppendDecimalPoint(text);
    if (wholeDigits < 0) text.append(-wholeDigits, L'0');
    AppendNarrow(point, digits + count, text);

    if (const int exponent = number.pointPosition - wholeDigits; exponent != 0) {
        AppendExponent(exponent, text);
    }
}

CString PlaceThePoint(const Digits& number, int wholeDigits) {
    std::wstring text;
    AppendWithPoint(number, wholeDigits, text);
    return text;
}

void AppendEngString(double value, int figures, double zero, std::wstring& text) {
    // From 0.001 to 999999 there is no exponent.
    constexpr int kLowestPlainPoint = -2;
    constexpr int kHighestPlainPoint = 6;
    if (std::abs(value) < zero) {
        text += ZeroText(1);
        return;
    }

    Digits number = Platform::SignificantDigits(value, figures);
    number.negative = number.negative && value != 0;  // zero has no sign
    const int point = number.pointPosition;
    if (point > kHighestPlainPoint) return AppendWithPoint(number, (point - 1) % 3 + 1, text);
    if (point < kLowestPlainPoint) return AppendWithPoint(number, point % 3 + 3, text);
    AppendWithPoint(number, point, text);
}

CString SciString(double value, int figures, double zero) {
    if (std::abs(value) < zero || value == 0) return ZeroText(1);

    // A value that rounds to a power of ten below 1 is written with a mantissa of 10: 10.00E-2.
    Digits number = Platform::SignificantDigits(value, figures);
    const bool tenthOrBelow = number.pointPosition <= 0 && number.digits.front() == '1' &&
                              number.digits.find_first_not_of('0', 1) == std::string::npos;
    if (tenthOrBelow && figures == 1) number.digits += '0';
    return PlaceThePoint(number, tenthOrBelow ? 2 : 1);
}

/// The digits of a value other than zero rounded to `places` decimal places, or none when it
/// rounds to zero. Where the place falls before the first digit, the one digit that can come of it
/// is a 1 at that place.
Digits DigitsToPlaces(double value, int places) {
    // With this many figures the first one is that of the exact value: no double lies close
    // enough below a power of ten to carry into it.
    constexpr int kFiguresOfThePoint = 20;
    const Digits exact = Platform::SignificantDigits(value, kFiguresOfThePoint);
    const int figures = exact.pointPosition + places;
    if (figures >= 1) return Platform::SignificantDigits(value, figures);
    const bool roundsUp = figures == 0 && exact.digits.front() >= '5';
    return {roundsUp ? "1" : "", exact.pointPosition + 1, exact.negative};
}

CString DecString(double value, int width, int places, double zero) {
    constexpr int kFiguresWhenTooWide = 4;
    if (std::abs(value) < zero || value == 0) return ZeroText(places);

    CString text = FixedPlacesText(value, places);
    if (text.GetLength() <= width) return text;
    return SciString(value, kFiguresWhenTooWide, zero);
}

}  // namespace

CString FixedPlacesText(double value, int places, int shift) {
    places = std::max(places, 0);
    Digits number;
    if (value != 0) {
        number = DigitsToPlaces(value, places + shift);
        number.pointPosition += shift;
    }
    if (number.digits.find_first_not_of('0') == std::string::npos) return ZeroText(places);

    // All the figures from the first whole one to the last place, zeros filling the gaps.
    const int point = number.pointPosition;
    std::string figures = std::string(std::max(-point, 0), '0') + number.digits;
    figures.resize(static_cast<std::size_t>(std::max(point, 0) + places), '0');
    const auto whole = static_cast<std::size_t>(std::max(point, 0));

    std::wstring text;
    if (number.negative) text += L'-';
    if (whole == 0) text += L'0';
    AppendNarrow(figures.data(), figures.data() + whole, text);
    if (places > 0) {
        AppendDecimalPoint(text);
        AppendNarrow(figures.data() + whole, figures.data() + figures.size(), text);
    }
    return text;
}
void AppendNumberText(double value, const CNumFormat& format, std::wstring& text) {
    if (format.Format() != NumFormat::Engineering || !std::isfinite(value)) {
        text += NumberToText(value, format);
        return;
    }
    const double zero = format.Zero();
    if (std::abs(value) < zero) value = 0;
    AppendEngString(value, std::clamp(format.EngSigFig(), 1, kMostDigits), zero, text);
}

CString NumberToText(double value, const CNumFormat& format) {
    if (std::isnan(value)) return L"NaN";
    if (std::isinf(value)) return value > 0 ? L"Infinity" : L"-Infinity";

    const double zero = format.Zero();
    if (std::abs(value) < zero) value = 0;

    switch (format.Format()) {
        case NumFormat::Engineering: {
            std::wstring text;
            AppendEngString(value, std::clamp(format.EngSigFig(), 1, kMostDigits), zero, text);
            return text;
        }
        case NumFormat::Scientific:
            return SciString(value, std::clamp(format.SciSigFig(), 1, kMostDigits), zero);
        case NumFormat::Decimal: {
            const int places = std::min(format.DecDecPla(), kMostDigits);
            return format.ForceDec() ? FixedPlacesText(value, places)
                                     : DecString(value, format.Width(), places, zero);
        }
        default:
            return Vesk::StringFrom(value);
    }
}

}  // namespace Korva::Util
