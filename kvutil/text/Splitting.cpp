#include "kvutil/text/Splitting.h"

#include <algorithm>
#include <climits>
#include <cwchar>
#include <utility>

#include "kvutil/platform/Assertion.h"
#include "kvutil/text/Editing.h"
#include "kvutil/text/Encoding.h"
#include "kvutil/text/NumberText.h"

namespace {

// These reports name a fixed source and line, so that they read the same in every release's log.
constexpr wchar_t kReportedSource[] = L"BaseUtil";
constexpr int kNullInputLine = 127;
constexpr int kNoDelimitersLine = 128;

void CheckTokenArguments(const wchar_t* input, const CString& delimiters) {
    using Korva::Platform::FailAssertion;
    if (input == nullptr) FailAssertion(kReportedSource, kNullInputLine, L"szInput != NULL");
    if (delimiters.IsEmpty()) {
        FailAssertion(kReportedSource, kNoDelimitersLine, L"!CStringW(szDelimiters).IsEmpty()");
    }
}

template <class Real>
Real TakeReal(CString& text) {
    Real value = 0;
    Vesk::StringTo(Korva::Util::GetSubString(text), value);
    return value;
}

}  // namespace

std::vector<CString> SplitTokens(const wchar_t* input, const wchar_t* delimiters) {
    const CString set = delimiters;
    if (AssertionsEnabled()) CheckTokenArguments(input, set);

    std::wstring text = CString(input).str();
    std::vector<CString> tokens;
    wchar_t* rest = nullptr;
    for (const wchar_t* token = std::wcstok(text.data(), set.c_str(), &rest); token != nullptr;
         token = std::wcstok(nullptr, set.c_str(), &rest)) {
        tokens.emplace_back(token);
    }
    return tokens;
}

namespace Korva {

std::vector<CString> SplitTokens(const CString& text, const CString& delimiters) {
    return ::SplitTokens(text.GetString(), delimiters.GetString());
}

std::vector<std::wstring> split(const std::wstring& text, const std::wstring& delimiter) {
    std::vector<std::wstring> pieces;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t found = delimiter.empty() ? text.npos : text.find(delimiter, start);
        const std::size_t end = std::min(found, text.size());
        pieces.push_back(text.substr(start, end - start));
        start = end + delimiter.size();
    }
    return pieces;
}

std::vector<std::string> split(const std::string& text, const std::string& delimiter) {
    std::vector<std::string> pieces;
    for (const std::wstring& piece : split(to_wstring(text), to_wstring(delimiter))) {
        pieces.push_back(to_string(piece));
    }
    return pieces;
}

std::vector<CString> split(const CString& text, const CString& delimiter) {
    std::vector<CString> pieces;
    for (const std::wstring& piece : split(to_wstring(text), to_wstring(delimiter))) {
        pieces.push_back(cstr(to_string(piece)));
    }
    return pieces;
}

namespace Util {

std::vector<CString> SplitTokens(const CString& text, const CString& delimiters) {
    std::vector<CString> tokens = Korva::SplitTokens(text, delimiters);
    std::ranges::for_each(tokens, TidyString);
    return tokens;
}

CString NextChunk(CString& text, const wchar_t* separators) {
    const int end = text.FindOneOf(CString(separators));
    if (end < 0) return std::exchange(text, {});
    CString chunk = text.Left(end);
    text.Delete(0, end + 1);
    return chunk;
}

CString GetSubString(CString& text) {
    return NextChunk(text, L",");
}

int GetValueInt(CString& text) {
    constexpr int kDecimal = 10;
    const long value = std::wcstol(GetSubString(text).GetString(), nullptr, kDecimal);
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

float GetValueFloat(CString& text) {
    return TakeReal<float>(text);
}

double GetValueDouble(CString& text) {
    return TakeReal<double>(text);
}

CString GetLine(const CString* source) {
    thread_local const CString* text = nullptr;
    thread_local int start = 0;
    if (source != nullptr) {
        text = source;
        start = 0;
    }

    CString line;
    while (text != nullptr && line.IsEmpty()) {
        const int end = text->Find(L'\n', std::max(start, 1));
        line = end < 0 ? text->Mid(start) : text->Mid(start, end - start);
        line.TrimRight();
        start = end + 1;
        if (end < 0) text = nullptr;
    }
    return line;
}

}  // namespace Util
}  // namespace Korva
