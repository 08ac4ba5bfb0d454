#pragma once

#include <string_view>

/// Character classes and case, as in the "C" locale, whatever locale the process is in.
namespace Korva::Platform {

/// Blank, tab, line feed, vertical tab, form feed or carriage return.
template <class Char>
constexpr bool IsSpace(Char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

template <class Char>
constexpr bool IsDigit(Char c) {
    return c >= '0' && c <= '9';
}

/// A to Z in either case.
template <class Char>
constexpr bool IsLetter(Char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

/// Changes a to z only.
template <class Char>
constexpr Char ToUpper(Char c) {
    return c >= 'a' && c <= 'z' ? static_cast<Char>(c - 'a' + 'A') : c;
}

/// Changes A to Z only.
template <class Char>
constexpr Char ToLower(Char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<Char>(c - 'A' + 'a') : c;
}

constexpr bool EqualsNoCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ToLower(a[i]) != ToLower(b[i])) return false;
    }
    return true;
}

}  // namespace Korva::Platform
