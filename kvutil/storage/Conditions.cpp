/*
 * Builds the text of SQL conditions, which `Both` can chain. Texts pass through `Literal`, but
 * column names are put between the brackets as they come.
 */
#include "kvutil/storage/private/Conditions.h"

#include <string>

#include "kvutil/storage/private/SqlText.h"

namespace Korva::Storage {

CString Equals(const wchar_t* column, const CString& text) {
    return FormatString(L"[%s] = %s", column, Literal(text));
}

CString EqualsAny(const wchar_t* column, const std::vector<CString>& texts) {
    std::vector<CString> literals;
    for (const CString& text : texts) {
        literals.push_back(Literal(text));
    }
    return FormatString(L"[%s] IN (%s)", column, Join(literals, L","));
}

// A range from the text to the text followed by the highest code point: for "UB" it takes in "UB"
// and "UB 203". Unlike LIKE, it compares by the column's collation.
CString StartsWith(const wchar_t* column, const CString& text) {
    constexpr wchar_t kLastCharacter[] = L"\U0010FFFF";
    return FormatString(L"[%s] BETWEEN %s AND %s", column, Literal(text),
                        Literal(text + kLastCharacter));
}

CString StartsWithNoCase(const wchar_t* column, const CString& text) {
    CString pattern;
    for (const wchar_t c : UpToNul(text)) {
        // The wildcards of LIKE, and the escape character itself, must stand for themselves:
        // "5%_a" becomes "5\%\_a%", where only the last % is a wildcard.
        if (c == L'%' || c == L'_' || c == L'\\') pattern += L'\\';
        pattern += c;
    }
    return FormatString(L"[%s] LIKE %s ESCAPE '\\'", column, Literal(pattern + L'%'));
}

CString IsAnyOf(const wchar_t* column, const std::vector<int>& numbers) {
    std::vector<CString> texts;
    for (const int number : numbers) {
        texts.emplace_back(std::to_wstring(number));
    }
    // As a number, whatever the column's affinity, since the members load it so.
    return FormatString(L"CAST([%s] AS INTEGER) IN (%s)", column, Join(texts, L","));
}

// No rows give "ROWID IN ()", which SQLite accepts and which matches nothing.
CString IsAmong(const Rowids& rows) {
    std::vector<CString> numbers;
    for (const Rowid row : rows) {
        numbers.emplace_back(std::to_wstring(row));
    }
    return L"ROWID IN (" + Join(numbers, L",") + L')';
}

// An empty condition stands for no restriction. The parts get no brackets, so one that contains OR
// must bring its own.
CString Both(const CString& first, const CString& second) {
    if (first.IsEmpty()) return second;
    return second.IsEmpty() ? first : first + L" AND " + second;
}

}  // namespace Korva::Storage
