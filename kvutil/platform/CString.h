#pragma once

#include <compare>
#include <concepts>
#include <cstdarg>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "kvutil/Export.h"
#include "kvutil/platform/WideFormat.h"

/// The text type of the library's interface: use `CString` (UTF-16) or `CStringA` (UTF-8).
///
/// Positions and counts are `int` and count code units; a search that fails gives -1. Positions
/// and counts beyond the text are clamped to it, except in `GetAt` and `SetAt`. Case means A to Z
/// only, and white space is that of the "C" locale. A string converts to a string view, but never
/// silently to a pointer.
template <class Char>
class KVUTIL_API CBasicString {
public:
    using String = std::basic_string<Char>;
    using View = std::basic_string_view<Char>;

    CBasicString() = default;
    /// A null pointer gives the empty text.
    CBasicString(const Char* text) : m_text(text != nullptr ? String(text) : String()) {}
    CBasicString(String text) : m_text(std::move(text)) {}
    explicit CBasicString(View text) : m_text(text) {}
    CBasicString(const Char* text, int length);
    explicit CBasicString(Char c, int repeat = 1);

    /// The characters with a terminating zero, valid until the string changes.
    const Char* GetString() const { return m_text.c_str(); }
    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }

    /// The character at `index`, or zero at `GetLength()`. Throws `std::out_of_range` elsewhere.
    Char GetAt(int index) const {
        return index == GetLength() ? Char() : m_text.at(static_cast<std::size_t>(index));
    }
    Char operator[](int index) const { return GetAt(index); }
    /// Throws `std::out_of_range` outside the text.
    void SetAt(int index, Char c) { m_text.at(static_cast<std::size_t>(index)) = c; }

    // The string as the standard library sees it.
    operator View() const { return m_text; }
    const String& str() const& { return m_text; }
    String str() && { return std::move(m_text); }
    const Char* c_str() const { return m_text.c_str(); }
    typename String::const_iterator begin() const { return m_text.begin(); }
    typename String::const_iterator end() const { return m_text.end(); }

    [[nodiscard]] CBasicString Left(int count) const;
    [[nodiscard]] CBasicString Right(int count) const;
    [[nodiscard]] CBasicString Mid(int first) const;
    [[nodiscard]] CBasicString Mid(int first, int count) const;

    /// The first occurrence at or after `start`; -1 for a negative `start`.
    int Find(View what, int start = 0) const;
    int Find(Char what, int start = 0) const;
    int FindOneOf(View set) const;
    int ReverseFind(Char what) const;

    /// Negative, zero or positive as this text sorts before, with or after `other`.
    int Compare(View other) const;
    int CompareNoCase(View other) const;

    /// Replaces every occurrence in one pass from the left, and gives their number.
    int Replace(View what, View with);
    int Replace(Char what, Char with);
    /// Removes every occurrence and gives their number.
    int Remove(Char what);
    /// These give the new length.
    int Insert(int index, View text);
    int Insert(int index, Char c);
    int Delete(int index, int count = 1);

    CBasicString& MakeUpper();
    CBasicString& MakeLower();

    /// Removes white space, one character, or any of a set of characters, from the ends.
    CBasicString& Trim() { return TrimRight().TrimLeft(); }
    CBasicString& Trim(Char c) { return TrimRight(c).TrimLeft(c); }
    CBasicString& Trim(View set) { return TrimRight(set).TrimLeft(set); }
    CBasicString& TrimLeft();
    CBasicString& TrimLeft(Char c) { return TrimLeft(View(&c, 1)); }
    CBasicString& TrimLeft(View set);
    CBasicString& TrimRight();
    CBasicString& TrimRight(Char c) { return TrimRight(View(&c, 1)); }
    CBasicString& TrimRight(View set);

    /// Sets or extends the text from a format; see `Korva::Platform::FormatWideV`.
    template <std::same_as<Char> Wide, class... Arguments>
    void Format(const Wide* format, const Arguments&... arguments) {
        m_text = Korva::Platform::FormatWide(format, arguments...);
    }
    template <std::same_as<Char> Wide, class... Arguments>
    void AppendFormat(const Wide* format, const Arguments&... arguments) {
        m_text += Korva::Platform::FormatWide(format, arguments...);
    }

    CBasicString& operator+=(View text) {
        m_text += text;
        return *this;
    }
    CBasicString& operator+=(Char c) {
        m_text += c;
        return *this;
    }

    friend CBasicString operator+(CBasicString a, const CBasicString& b) {
        a += b;
        return a;
    }
    friend CBasicString operator+(CBasicString a, Char b) {
        a += b;
        return a;
    }
    friend CBasicString operator+(Char a, const CBasicString& b) { return a + b.m_text; }

    // Templates, so that a literal, a view and a standard string all compare without a copy.
    template <std::convertible_to<View> Text>
    bool operator==(const Text& other) const {
        return View(m_text) == View(other);
    }
    template <std::convertible_to<View> Text>
    std::strong_ordering operator<=>(const Text& other) const {
        return View(m_text) <=> View(other);
    }
    bool operator==(const CBasicString& other) const = default;
    std::strong_ordering operator<=>(const CBasicString& other) const = default;

private:
    std::size_t Clamp(int position) const;

    String m_text;
};

extern template class CBasicString<wchar_t>;
extern template class CBasicString<char>;

using CString = CBasicString<wchar_t>;
using CStringA = CBasicString<char>;

template <class Char>
struct std::hash<CBasicString<Char>> : std::hash<std::basic_string_view<Char>> {};

/// A new text from a format; see `Korva::Platform::FormatWideV`.
template <class... Arguments>
CString FormatString(const wchar_t* format, const Arguments&... arguments) {
    return Korva::Platform::FormatWide(format, arguments...);
}

inline CString FormatStringV(const wchar_t* format, std::va_list arguments) {
    return Korva::Platform::FormatWideV(format, arguments);
}
