/*
 * Turns quantities in SI units into display text and reads typed text back into SI units. Writing
 * multiplies by the format's conversion and appends its label, and vectors and tensors are put
 * together from the text of their components. Reading goes the other way: `Value` strips the
 * blanks, parses the number and divides it by the factor of the catalogue unit that follows.
 * Percentages take a path of their own, since the sign of the stored value decides how it is
 * written.
 */
#include "kvutil/units/QuantityText.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <concepts>
#include <cwchar>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>

#include "kvutil/units/private/Catalogue.h"
#include "kvutil/units/private/NumberWriters.h"

namespace Vesk {
namespace {

using Korva::Util::CFormat;

/// NaN marks a missing result, which leaves its cell blank.
constexpr const wchar_t* kMissing = L" ";

CString Components(std::initializer_list<double> values, const CFormat& format) {
    CString text;
    for (const double value : values) {
        // A NaN component is one blank, which is not empty, so the comma after it is still written
        // and the later components keep their places.
        if (!text.IsEmpty()) text += L',';
        text += StringFrom(value, format);
    }
    return text;
}

CString VectorText(std::initializer_list<double> components, const CFormat& format) {
    return L'(' + Components(components, format) + L')';
}

CString TensorText(std::initializer_list<double> diagonal, std::initializer_list<double> others,
                   const CFormat& format) {
    return L'(' + Components(diagonal, format) + L", " + Components(others, format) + L')';
}

template <class T>
CString PercentText(T value, T zero) {
    if (std::isnan(value)) return kMissing;
    // This comes before the test of the sign, so a tiny positive quantity is written "0.00%" too,
    // and not as an absolute value.
    if (std::abs(value) < zero) value = 0;
    if (value > 0) return StringFrom(value);
    if (std::isinf(value)) return L"inf%";  // as "inf" stands for the absolute quantity
    constexpr int kPlaces = 2;
    constexpr int kPercentShift = 2;  // a hundred times the fraction, taken exactly
    // For -0.25 the digits of 0.25 are taken to 2 + 2 = 4 places, "2500", and the point then moves
    // two places to the right: "25.00".
    return Korva::Util::FixedPlacesText(std::abs(value), kPlaces, kPercentShift) + L'%';
}

}  // namespace

CString StringFrom(double value, const CFormat& format) {
    // Tested first, because the number writer would give "NaN" and the label would follow it.
    if (std::isnan(value)) return kMissing;

    constexpr std::size_t kLongestNumber = std::size(L"-123.456E-308");
    std::wstring text;
    text.reserve(kLongestNumber + static_cast<std::size_t>(format.m_label.GetLength()));
    Korva::Util::AppendNumberText(value * format.m_conversion, format.NumFormat(), text);
    text += format.m_label;
    return text;
}

CString StringFrom(float value, const CFormat& format) {
    return StringFrom(static_cast<double>(value), format);
}

CString StringFrom(double value, const Korva::Util::CNumFormat& format) {
    return std::isnan(value) ? kMissing : Korva::Util::NumberToText(value, format);
}

CString StringFrom(const Korva::Vec2<float>& v, const CFormat& format) {
    return VectorText({v.x, v.y}, format);
}

CString StringFrom(const Korva::Vec2<double>& v, const CFormat& format) {
    return VectorText({v.x, v.y}, format);
}

CString StringFrom(const Korva::Vec3<float>& v, const CFormat& format) {
    return VectorText({v.x, v.y, v.z}, format);
}

CString StringFrom(const Korva::Vec3<double>& v, const CFormat& format) {
    return VectorText({v.x, v.y, v.z}, format);
}

CString StringFrom(const Korva::Tens2<double>& t, const CFormat& format) {
    return TensorText({t.t11, t.t22}, {t.t12}, format);
}

CString StringFrom(const Korva::TensSym3<double>& t, const CFormat& format) {
    return TensorText({t.t11, t.t22, t.t33}, {t.t21, t.t32, t.t31}, format);
}

CString StringFrom(const CPercent<float>& percent, float zero) {
    return PercentText(percent.value, zero);
}

CString StringFrom(const CPercent<double>& percent, double zero) {
    return PercentText(percent.value, zero);
}

CString StringFrom(const CString& text) {
    return text.FindOneOf(L" \t") < 0 ? text : L'"' + text + L'"';
}

}  // namespace Vesk

namespace Korva {
namespace {

/// Whether `value`, made from `exact`, stands for it: finite, and not so small that it has lost
/// figures or become zero.
template <std::floating_point T>
bool IsWithinRange(T value, double exact) {
    // A result of 0 is right only for an exact 0; otherwise the number has underflowed. `min()` is
    // the smallest normal number, so subnormal results are refused as well.
    if (value == 0) return exact == 0;
    return std::isfinite(value) && std::abs(value) >= std::numeric_limits<T>::min();
}

/// `value` divided by `factor`, or 0 and false where the quotient leaves the range of doubles.
bool Divide(double& value, double factor) {
    const double quotient = value / factor;
    // The dividend serves as the exact value: 0 divided by a factor passes, but a tiny number
    // whose quotient becomes 0 fails.
    const bool within = IsWithinRange(quotient, value);
    value = within ? quotient : 0;
    return within;
}

}  // namespace

bool Value(const CString& text, Dimension dimension, double& value) {
    constexpr double kPercent = 100;
    CString compact = text;
    compact.Remove(L' ');
    wchar_t* numberEnd = nullptr;
    // `wcstod` does not clear `errno` on success, so an ERANGE left by an earlier call would fail
    // a good number.
    errno = 0;
    value = std::wcstod(compact.GetString(), &numberEnd);
    // An end pointer that has not moved means that no number was found. "inf" and "nan" parse
    // without a range error and are refused by `IsWithinRange`. Given the same value twice, that
    // test lets 0 pass, so an underflow to 0 can only be told by ERANGE.
    if (numberEnd == compact.GetString() || errno == ERANGE || !IsWithinRange(value, value)) {
        value = 0;
        return false;
    }

    // Points into `compact`, which must outlive it. "12 kN" has become "12kN", which leaves "kN"
    // here.
    const std::wstring_view label = numberEnd;
    if (label.empty()) return true;
    if (dimension == Dimension::DEGREE) return label == L"°";
    // The division comes before the label test, so "50%" gives 0.5 and true, "50x" 0.5 and false.
    // A bare "50" has already returned as 50.
    if (dimension == Dimension::PERCENT) return Divide(value, kPercent) && label == L"%";

    const auto units = Data::CatalogueOf(dimension);
    const auto unit = std::ranges::find(units, label, &Data::CatalogueUnit::label);
    if (unit == units.end()) return false;
    // Factors lead from SI to display units, so reading divides: with a factor of 0.001, "12 kN"
    // gives 12000.
    return Divide(value, unit->factor);
}

bool Value(const CString& text, Dimension dimension, float& value) {
    double number = 0;
    const bool read =
        Value(text, dimension, number) && IsWithinRange(static_cast<float>(number), number);
    value = read ? static_cast<float>(number) : 0;
    return read;
}

}  // namespace Korva
