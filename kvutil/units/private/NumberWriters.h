#pragma once

#include <string>

#include "kvutil/platform/CString.h"
#include "kvutil/units/NumFormat.h"

namespace Korva::Util {

/// A value in the format's mode, with the decimal point of the current locale. One that is not
/// finite is "NaN", "Infinity" or "-Infinity".
CString NumberToText(double value, const CNumFormat& format);

/// `value` times ten to the power `shift`, with `places` decimal places (none if negative) and the
/// decimal point of the current locale. Like every writer here it rounds the exact value of the
/// double, and an exact tie away from zero: 0.125 to two places is "0.13". What rounds to zero is
/// written without a sign.
CString FixedPlacesText(double value, int places, int shift = 0);

/// Appends what `NumberToText` gives.
void AppendNumberText(double value, const CNumFormat& format, std::wstring& text);

}  // namespace Korva::Util
