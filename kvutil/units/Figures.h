#pragma once

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

/// The decimal point of the C library's current locale, with which numbers are written.
KVUTIL_API CString DecimalPoint();

/// What separates the items of a list in the user's locale.
KVUTIL_API CString ListSeparator();

namespace Vesk {

/// Drops the zeros that end the decimals of a number, but never the first decimal: "12.500" gives
/// "12.5" and "1.000E+3" gives "1.0E+3". The point is that of the current locale.
KVUTIL_API CString StripZero(CString text);

}  // namespace Vesk

namespace Korva {

/// The significant figures and the decimal places written in a number. Zeros at the end never
/// count, so "1200" has two figures and "1.0" no places. The point is '.' or that of the current
/// locale, so that "12,500" in a German locale counts as "12.500" does.
KVUTIL_API int NumSigFig(CString text);
KVUTIL_API int NumDecPla(CString text);

}  // namespace Korva
