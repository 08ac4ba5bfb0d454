#include "kvutil/storage/private/SqlText.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>

#include <sqlite3.h>

#include "kvutil/platform/Characters.h"
#include "kvutil/platform/Unicode.h"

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

/// A letter, digit or underscore of ASCII, or any character beyond it, as the engine reads a name.
bool IsNameCharacter(wchar_t c) {
    return c >= 0x80 || c == L'_' || (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z') ||
           (c >= L'A' && c <= L'Z');
}

/// Whether the engine takes the keyword for a name in each kind of statement that names a table
/// or column, as it takes many ("Desc", "Key", "First"). Tried on a database of no file.
bool ServesAsName(const std::string& word) {
    sqlite3* probe = nullptr;
    bool serves = sqlite3_open(":memory:", &probe) == SQLITE_OK;
    const std::string statements[] = {
        "CREATE TABLE " + word + " ( " + word + " INTEGER NOT NULL , PRIMARY KEY(" + word + "))",
        "CREATE TABLE other ( " + word + " INTEGER)",
        "INSERT INTO " + word + " ( " + word + ") VALUES ( :" + word + ")",
        "SELECT " + word + " FROM " + word + " WHERE " + word + " = 1",
        "DELETE FROM " + word + " WHERE " + word + " = 1",
        "CREATE VIEW joined AS SELECT * FROM " + word + " LEFT OUTER JOIN other ON " + word + "." +
            word + " = other." + word,
    };
    for (const std::string& statement : statements) {
        serves = serves &&
                 sqlite3_exec(probe, statement.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    sqlite3_close(probe);
    return serves;
}

/// Whether the engine reads the name as it stands: nothing that ends or breaks it, and no keyword
/// unless the engine takes that one for a name.
bool IsBareName(std::wstring_view name) {
    if (name.empty() || (name.front() >= L'0' && name.front() <= L'9')) return false;
    if (!std::ranges::all_of(name, IsNameCharacter)) return false;
    std::string word = Platform::ToUtf8(name);
    if (sqlite3_keyword_check(word.data(), static_cast<int>(word.size())) == 0) return true;

    std::ranges::transform(word, word.begin(), Platform::ToUpper<char>);
    static std::mutex guard;
    static std::map<std::string, bool> keywords;
    const std::lock_guard lock(guard);
    const auto [entry, isNew] = keywords.try_emplace(word, false);
    if (isNew) entry->second = ServesAsName(word);
    return entry->second;
}

CString Identifier(std::wstring_view name) {
    const std::wstring_view text = UpToNul(name);
    if (IsBareName(text)) return CString(text);
    CString quoted(text);
    quoted.Replace(L"\"", L"\"\"");
    return L'"' + quoted + L'"';
}

CString Parameter(std::wstring_view name) {
    const std::wstring_view text = UpToNul(name);
    if (!text.empty() && std::ranges::all_of(text, IsNameCharacter)) return L':' + CString(text);
    CString spelled = L":_";
    for (const wchar_t c : text) {
        spelled.AppendFormat(L"%04x", static_cast<unsigned>(c));
    }
    return spelled;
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
