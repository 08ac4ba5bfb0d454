#pragma once

#include <concepts>

#include "kvutil/Export.h"
#include "kvutil/algebra/Tensor.h"
#include "kvutil/algebra/Vector.h"
#include "kvutil/platform/CString.h"
#include "kvutil/text/NumberText.h"
#include "kvutil/units/Dimension.h"
#include "kvutil/units/Format.h"
#include "kvutil/units/NumFormat.h"

/// Quantities as text and back, with the decimal point of the C library's current locale.
namespace Vesk {

/// An absolute quantity when positive; when negative, a fraction of something: -0.25 means 25 %.
template <std::floating_point T>
struct CPercent {
    constexpr CPercent() = default;
    constexpr explicit CPercent(T stored) : value(stored) {}

    T value = 0;
};

/// Writes a value in SI units in the format's display units. The label, if the format includes it,
/// follows without a blank: "2.50000kN". NaN is one blank; the infinities are "Infinity" and
/// "-Infinity".
KVUTIL_API CString StringFrom(double value, const Korva::Util::CFormat& format);
KVUTIL_API CString StringFrom(float value, const Korva::Util::CFormat& format);

/// The same for a plain number.
KVUTIL_API CString StringFrom(double value, const Korva::Util::CNumFormat& format);

/// "(x,y)" and "(x,y,z)". Each component carries its own label.
KVUTIL_API CString StringFrom(const Korva::Vec2<float>& v, const Korva::Util::CFormat& format);
KVUTIL_API CString StringFrom(const Korva::Vec2<double>& v, const Korva::Util::CFormat& format);
KVUTIL_API CString StringFrom(const Korva::Vec3<float>& v, const Korva::Util::CFormat& format);
KVUTIL_API CString StringFrom(const Korva::Vec3<double>& v, const Korva::Util::CFormat& format);

/// "(t11,t22, t12)" and "(t11,t22,t33, t21,t32,t31)".
KVUTIL_API CString StringFrom(const Korva::Tens2<double>& t, const Korva::Util::CFormat& format);
KVUTIL_API CString StringFrom(const Korva::TensSym3<double>& t, const Korva::Util::CFormat& format);

/// "0.5" for 0.5 and "25.00%" for -0.25; "0.00%" when smaller in magnitude than `zero`. The
/// percentage is a hundred times the exact value, rounded as the number formats round.
KVUTIL_API CString StringFrom(const CPercent<float>& percent, float zero);
KVUTIL_API CString StringFrom(const CPercent<double>& percent, double zero);

/// The text, in double quotes if it holds a blank or a tab. Quotes within it are not escaped.
KVUTIL_API CString StringFrom(const CString& text);

}  // namespace Vesk

namespace Korva {

using Vesk::StringFrom;

/// Reads a number and an optional unit, such as "12 kN", into SI units. Blanks are ignored.
///
/// A number alone is taken to be in SI units. The unit must be a catalogue label of the dimension,
/// in the right case, or "°" for `DEGREE` or "%" for `PERCENT`, with nothing after it; other
/// derived dimensions take none. A text without a number, such as "" or "kN", fails, and so does
/// "inf", "nan" or a number that a double cannot hold, too large or so small that it would lose
/// figures or become zero ("1e-400"), as typed or in SI units: the value is then 0. On any other
/// failure a `double` holds the number as it was typed (over 100 for `PERCENT`), and a `float` 0;
/// the `float` form also fails for a quantity that a float cannot hold, too large ("1e39") or
/// below its smallest normal number ("1e-50").
KVUTIL_API bool Value(const CString& text, Dimension dimension, double& value);
KVUTIL_API bool Value(const CString& text, Dimension dimension, float& value);

}  // namespace Korva
