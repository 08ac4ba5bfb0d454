#include "kvutil/storage/private/SqlText.h"

#include "kvutil/platform/Characters.h"

namespace Korva::Storage {
namespace {

using KvDBGen::ColumnType;

struct TypeWord {
    ColumnType type;
    const wchar_t* word;
};

// clang-format off
constexpr TypeWord kTypeWords[] = {
    {ColumnType::Boolean,  L"BOOLEAN"},
    {ColumnType::Integer,  L"INTEGER"},
    {ColumnType::Real,     L"REAL"},
    {ColumnType::Text,     L"TEXT"},
    {ColumnType::DateTime, L"TEXT"},  // so it reads back as plain text
    {ColumnType::Blob,     L"BLOB"},
};
// clang-format on

}  // namespace

CString Literal(std::wstring_view text) {
    CString escaped(UpToNul(text));
    escaped.Replace(L"'", L"''");
    return L'\'' + escaped + L'\'';
}

CString Join(const std::vector<CString>& parts, std::wstring_view separator) {
    CString joined;
    for (const CString& part : parts) {
        if (&part != &parts.front()) joined += separator;
        joined += part;
    }
    return joined;
}

const wchar_t* WordOfType(ColumnType type) {
    for (const TypeWord& entry : kTypeWords) {
        if (entry.type == type) return entry.word;
    }
    return L"";
}

ColumnType TypeOfWord(std::wstring_view word) {
    for (const TypeWord& entry : kTypeWords) {
        if (Platform::EqualsNoCase(entry.word, word)) return entry.type;
    }
    return ColumnType::None;
}

}  // namespace Korva::Storage
