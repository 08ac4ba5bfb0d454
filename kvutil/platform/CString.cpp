#include "kvutil/platform/CString.h"

#include <algorithm>

#include "kvutil/platform/Characters.h"

namespace {

using namespace Korva::Platform;

std::size_t AtLeastZero(int count) {
    return static_cast<std::size_t>(std::max(count, 0));
}

int AsIndex(std::size_t position) {
    return position == std::string::npos ? -1 : static_cast<int>(position);
}

}  // namespace

template <class Char>
CBasicString<Char>::CBasicString(const Char* text, int length) {
    if (text != nullptr) m_text.assign(text, AtLeastZero(length));
}

template <class Char>
CBasicString<Char>::CBasicString(Char c, int repeat) : m_text(AtLeastZero(repeat), c) {}

template <class Char>
std::size_t CBasicString<Char>::Clamp(int position) const {
    return std::min(AtLeastZero(position), m_text.size());
}

template <class Char>
CBasicString<Char> CBasicString<Char>::Left(int count) const {
    return Mid(0, count);
}

template <class Char>
CBasicString<Char> CBasicString<Char>::Right(int count) const {
    return m_text.substr(m_text.size() - Clamp(count));
}

template <class Char>
CBasicString<Char> CBasicString<Char>::Mid(int first) const {
    return m_text.substr(Clamp(first));
}

template <class Char>
CBasicString<Char> CBasicString<Char>::Mid(int first, int count) const {
    return m_text.substr(Clamp(first), AtLeastZero(count));
}

template <class Char>
int CBasicString<Char>::Find(View what, int start) const {
    return start < 0 ? -1 : AsIndex(m_text.find(what, AtLeastZero(start)));
}

template <class Char>
int CBasicString<Char>::Find(Char what, int start) const {
    return Find(View(&what, 1), start);
}

template <class Char>
int CBasicString<Char>::FindOneOf(View set) const {
    return AsIndex(m_text.find_first_of(set));
}

template <class Char>
int CBasicString<Char>::ReverseFind(Char what) const {
    return AsIndex(m_text.rfind(what));
}

template <class Char>
int CBasicString<Char>::Compare(View other) const {
    return m_text.compare(other);
}

template <class Char>
int CBasicString<Char>::CompareNoCase(View other) const {
    using Traits = std::char_traits<Char>;
    const auto order = std::lexicographical_compare_three_way(
        m_text.begin(), m_text.end(), other.begin(), other.end(), [](Char a, Char b) {
            return Traits::to_int_type(ToLower(a)) <=> Traits::to_int_type(ToLower(b));
        });
    return static_cast<int>(std::is_gt(order)) - static_cast<int>(std::is_lt(order));
}

template <class Char>
int CBasicString<Char>::Replace(View what, View with) {
    if (what.empty()) return 0;
    String replaced;
    int count = 0;
    std::size_t from = 0;
    for (std::size_t at; (at = m_text.find(what, from)) != String::npos; ++count) {
        replaced.append(m_text, from, at - from).append(with);
        from = at + what.size();
    }
    if (count > 0) m_text = std::move(replaced.append(m_text, from));
    return count;
}

template <class Char>
int CBasicString<Char>::Replace(Char what, Char with) {
    return Replace(View(&what, 1), View(&with, 1));
}

template <class Char>
int CBasicString<Char>::Remove(Char what) {
    return static_cast<int>(std::erase(m_text, what));
}

template <class Char>
int CBasicString<Char>::Insert(int index, View text) {
    m_text.insert(Clamp(index), text);
    return GetLength();
}

template <class Char>
int CBasicString<Char>::Insert(int index, Char c) {
    return Insert(index, View(&c, 1));
}

template <class Char>
int CBasicString<Char>::Delete(int index, int count) {
    m_text.erase(Clamp(index), AtLeastZero(count));
    return GetLength();
}

template <class Char>
CBasicString<Char>& CBasicString<Char>::MakeUpper() {
    std::transform(m_text.begin(), m_text.end(), m_text.begin(), ToUpper<Char>);
    return *this;
}

template <class Char>
CBasicString<Char>& CBasicString<Char>::MakeLower() {
    std::transform(m_text.begin(), m_text.end(), m_text.begin(), ToLower<Char>);
    return *this;
}

template <class Char>
CBasicString<Char>& CBasicString<Char>::TrimLeft() {
    m_text.erase(m_text.begin(), std::find_if_not(m_text.begin(), m_text.end(), IsSpace<Char>));
    return *this;
}

template <class Char>
CBasicString<Char>& CBasicString<Char>::TrimLeft(View set) {
    m_text.erase(0, m_text.find_first_not_of(set));
    return *this;
}

template <class Char>
CBasicString<Char>& CBasicString<Char>::TrimRight() {
    const auto lastKept = std::find_if_not(m_text.rbegin(), m_text.rend(), IsSpace<Char>);
    m_text.erase(lastKept.base(), m_text.end());
    return *this;
}

template <class Char>
CBasicString<Char>& CBasicString<Char>::TrimRight(View set) {
    m_text.erase(m_text.find_last_not_of(set) + 1);
    return *this;
}

template class CBasicString<wchar_t>;
template class CBasicString<char>;
