/*
 * Converts between wide and UTF-8 text through Platform; the functions outside Util ask it to
 * throw on malformed input, those inside do not.
 */
#include "kvutil/text/Encoding.h"

#include "kvutil/platform/Unicode.h"

namespace Korva {

std::string to_string(const std::wstring& text) {
    return Platform::ToUtf8(text, Platform::OnMalformed::Throw);
}

std::wstring to_wstring(const std::string& text) {
    return Platform::FromUtf8(text, Platform::OnMalformed::Throw);
}

CString cstr(const std::string& text) {
    // The inner call decodes UTF-8; the outer one takes the CString overload, which ends the text
    // at the first NUL.
    return to_wstring(CString(to_wstring(text)));
}

std::wstring to_wstring(const CString& text) {
    return text.GetString();
}

namespace Util {

CStringA ConvertUnicodeToUTF8(const CString& text) {
    return Platform::ToUtf8(text);
}

CString ConvertUTF8ToUnicode(const CStringA& text) {
    return Platform::FromUtf8(text);
}

CStringA ConvertUTF8NoRangeException(const CString& text) {
    return ConvertUnicodeToUTF8(text);
}

}  // namespace Util
}  // namespace Korva
