#include "kvutil/text/UniqueName.h"

#include <algorithm>
#include <functional>

#include "kvutil/text/NumberText.h"

namespace {

template <class Entry, class NameOf>
void MakeUniqueAmong(const std::vector<Entry>& entries, NameOf nameOf, CString& name,
                     int position) {
    std::vector<CString> others;
    for (int i = 0; i < std::ssize(entries); ++i) {
        if (i + 1 != position) others.push_back(std::invoke(nameOf, entries[i]));
    }
    const auto isTaken = [&] { return std::ranges::find(others, name) != others.end(); };
    if (name.Trim().IsEmpty() || !isTaken()) return;

    int number = 0;
    const CString base = Korva::BaseOfUniqueName(name, number);
    long long highest = -1;
    for (const CString& other : others) {
        if (!other.IsEmpty() && Korva::BaseOfUniqueName(other, number) == base) {
            highest = std::max<long long>(highest, number);
        }
    }
    // The first try is free; a number too large for an int is part of its name.
    do {
        name = base + L" [" + Vesk::StringFrom(++highest) + L"]";
    } while (isTaken());
}

}  // namespace

void MakeNameUnique(const std::vector<_KorvaBase<1, 1, 1, 1>>& records, CString& name,
                    int position) {
    MakeUniqueAmong(records, &_ProvidesName<1>::m_name, name, position);
}

namespace Korva {

void SetUniqueString(const std::vector<CString>& names, CString& name, int position) {
    if (!names.empty()) MakeUniqueAmong(names, std::identity(), name, position);
}

CString BaseOfUniqueName(const CString& name, int& number) {
    number = 0;
    CString text = name;
    text.Trim();

    const int open = text.ReverseFind(L'[');
    if (open < 0 || !text.str().ends_with(L']')) return text;
    const CString digits = text.Mid(open + 1, text.GetLength() - open - 2);
    if (digits.IsEmpty() || !Vesk::StringTo(digits, number)) return text;
    return text.Left(open).Trim();
}

}  // namespace Korva
