#pragma once

#include <string>

#include "kvutil/platform/CString.h"
#include "kvutil/units/NumFormat.h"

namespace Korva::Util {

/// A value in the format's mode, with the decimal point of the current locale. One that is not
/// finite is "NaN", "Infinity" or "-Infinity".
CString NumberToText(double value, const CNumFormat& format);

/// Appends what `NumberToText` gives.
void AppendNumberText(double value, const CNumFormat& format, std::wstring& text);

}  // namespace Korva::Util
