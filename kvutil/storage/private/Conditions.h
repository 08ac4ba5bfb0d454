#pragma once

#include <vector>

#include "kvutil/platform/CString.h"
#include "kvutil/storage/private/LibraryTable.h"

/// SQL conditions on a column, in which a caller's text is only ever a literal. Lists are written
/// with IN, since a chain of ORs cannot be longer than the engine's limit on nesting.
namespace Korva::Storage {

CString Equals(const wchar_t* column, const CString& text);
CString EqualsAny(const wchar_t* column, const std::vector<CString>& texts);
CString StartsWith(const wchar_t* column, const CString& text);
CString StartsWithNoCase(const wchar_t* column, const CString& text);

/// The column holds one of the numbers, also where it keeps them as text.
CString IsAnyOf(const wchar_t* column, const std::vector<int>& numbers);

/// Holds for these rows only, which the engine then reads without a scan.
CString IsAmong(const Rowids& rows);

/// Either may be empty, which is no condition.
CString Both(const CString& first, const CString& second);

}  // namespace Korva::Storage
