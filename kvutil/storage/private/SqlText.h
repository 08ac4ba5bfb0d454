#pragma once

#include <string_view>
#include <vector>

#include "kvutil/platform/CString.h"
#include "kvutil/storage/Field.h"

/// The pieces from which statements are put together.
namespace Korva::Storage {

/// The text before the first NUL, at which SQL text ends.
constexpr std::wstring_view UpToNul(std::wstring_view text) {
    return text.substr(0, text.find(L'\0'));
}

/// The text in single quotes, with those inside it doubled.
CString Literal(std::wstring_view text);

/// A name of a table, view or column as SQL: as it stands where the engine reads it so (which
/// keeps the statements of existing files as they were), otherwise in double quotes, with those
/// inside it doubled.
CString Identifier(std::wstring_view name);

/// The named parameter for a column: ":" and the name where the engine reads it so, otherwise
/// ":_" and the name spelled in hexadecimal.
CString Parameter(std::wstring_view name);

CString Join(const std::vector<CString>& parts, std::wstring_view separator);

/// The word that declares a column of the type; empty for none.
const wchar_t* WordOfType(KvDBGen::ColumnType type);
KvDBGen::ColumnType TypeOfWord(std::wstring_view word);

}  // namespace Korva::Storage
