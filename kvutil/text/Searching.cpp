#include "kvutil/text/Searching.h"

#include <algorithm>
#include <string_view>

#include "kvutil/platform/Characters.h"
#include "kvutil/platform/Unicode.h"
#include "kvutil/text/Encoding.h"

namespace Korva {
namespace {

int AsPosition(std::size_t found) {
    return found == std::wstring::npos ? -1 : static_cast<int>(found);
}

std::size_t AsOffset(int position) {
    return static_cast<std::size_t>(std::max(position, 0));
}

}  // namespace

bool find(const std::wstring& text, const std::wstring& what, bool whole) {
    if (whole) return text.find(what) != text.npos;
    for (std::wstring_view rest = what; !rest.empty();) {
        if (text.find(Platform::TakeCharacter(rest)) != text.npos) return true;
    }
    return false;
}

bool find(const std::string& text, const std::string& what, bool whole) {
    return find(to_wstring(text), to_wstring(what), whole);
}

int FindFirstOf(const CString& text, const CString& set, int start) {
    return AsPosition(text.str().find_first_of(set.str(), AsOffset(start)));
}

int FindFirstNotOf(const CString& text, const CString& set, int start) {
    return AsPosition(text.str().find_first_not_of(set.str(), AsOffset(start)));
}

int RFind(const CString& text, const CString& what, int start) {
    const int end = start < 0 || start >= text.GetLength() ? text.GetLength() : start - 1;
    const int candidate = end - what.GetLength();
    return candidate < 0 ? -1 : AsPosition(text.str().rfind(what.str(), AsOffset(candidate)));
}

bool is_positive_integer(const CString& text) {
    const std::string bytes = to_string(to_wstring(text));
    return !bytes.empty() && std::ranges::all_of(bytes, Platform::IsDigit<char>);
}

}  // namespace Korva
