#pragma once

#include <string>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

/// Decimal digits of a double. Unlike `printf`, these round an exact tie away from zero, as an
/// engineer would: 0.125 to two figures is 0.13.
namespace Korva::Platform {

struct Digits {
    std::string digits;     ///< exactly as many as were asked for
    int pointPosition = 0;  ///< the value is 0.ddd times ten to this power; 0 for zero
    bool negative = false;
};

/// A value rounded to `count` significant digits (at least one). Throws `std::domain_error`
/// unless the value is finite.
KVUTIL_API Digits SignificantDigits(double value, int count);

/// The fewest significant digits that read back as the value. Throws `std::domain_error` unless
/// the value is finite.
KVUTIL_API Digits ShortestDigits(double value);

/// Adds one to the last digit, carrying into a new leading digit when all are nines.
KVUTIL_API void AddOneToLastDigit(Digits& number);

/// The value in the form of "%.*g", with the decimal point of the current locale.
KVUTIL_API CString GeneralNumberText(double value, int significantDigits);

}  // namespace Korva::Platform

/// Reads a decimal number, "inf" or "nan" as `std::strtod` does, correctly rounded and always with
/// '.' as the decimal point. `*end`, if given, is where the reading stopped: `text` when there is
/// no number. A value beyond the range of a double gives infinity or zero and sets `ERANGE`.
extern "C" KVUTIL_API double strtod2(const char* text, char** end);
