#pragma once

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

namespace Korva {

/// Letters counted from 0, which are not those of a spreadsheet: 25 is "Z", 26 is "BA" and 675 is
/// "ZZ". From 676 the first character is '[', from 702 the text is "**", and below 0 it is empty.
KVUTIL_API CString CompString(int n);

namespace Util {

/// The letters of a spreadsheet column, from 1 ("A") to 702 ("ZZ"); "??" for any other number.
KVUTIL_API CString ColString(int n);

/// The number of a column of one or two letters in either case; 0 for a text of any other length.
/// Characters that are not letters are not refused.
KVUTIL_API int ColNumber(const CString& text);

}  // namespace Util
}  // namespace Korva
