#pragma once

#include "kvutil/Export.h"
#include "kvutil/algebra/Vector.h"
#include "kvutil/platform/CString.h"

/// Readers of small typed inputs. Reals have '.' as their decimal point in every locale. A reader
/// that fails may already have stored part of what it read.
namespace Korva {

/// The first `separator` outside (), {}, <> and double quotes, or -1. One of these that is never
/// closed runs to the end of the text.
KVUTIL_API int FindSeparator(const CString& text, char separator);

/// Trims `text` and takes its first word off it: what stands in single quotes, or else what comes
/// before `FindSeparator`. The separator goes too, but not after a quoted word. The word itself is
/// not trimmed.
KVUTIL_API CString GetWord(CString& text, char separator);

/// Trims `text` and reads "(x,y)" or "(x;y)". A number that a float cannot hold, too large or below
/// its smallest normal number, is refused, as by `GetCover`, and so are "inf" and "nan".
KVUTIL_API bool GetCoor(CString& text, Vec2<float>& xy);

/// Trims `text` and reads "c" or "(c)", refusing a number that a float cannot hold, "inf" and
/// "nan".
KVUTIL_API bool GetCover(CString& text, float& cover);

/// Reads the integers of "num/bar", or of "num" with `bar` as 1, and takes any parentheses round
/// them off `text`. A text of fewer than three characters is refused: "(5)" is read, "5" is not;
/// so is an empty number ("12/", "/20", "(())").
KVUTIL_API bool GetNumBar(CString& text, int& num, int& bar);

}  // namespace Korva
