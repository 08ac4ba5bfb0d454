#include "kvutil/platform/Locale.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <type_traits>

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include "kvutil/platform/Unicode.h"

namespace Korva::Platform {
namespace {

using OwnedLocale = std::unique_ptr<std::remove_pointer_t<locale_t>, decltype(&freelocale)>;

/// One item of the user's locale; empty when that locale is not installed.
std::string UserLocaleItem(int categoryMask, nl_item item) {
    const OwnedLocale locale(newlocale(categoryMask, "", nullptr), freelocale);
    return locale ? nl_langinfo_l(item, locale.get()) : "";
}

/// A locale's texts are in its own character set. Empty when they cannot be decoded.
std::wstring Decode(std::string bytes, const std::string& characterSet) {
    iconv_t converter = iconv_open("WCHAR_T", characterSet.c_str());
    if (reinterpret_cast<std::intptr_t>(converter) == -1) return {};

    std::wstring text(bytes.size(), L'\0');
    char* in = bytes.data();
    char* out = reinterpret_cast<char*>(text.data());
    std::size_t inLeft = bytes.size();
    std::size_t outLeft = text.size() * sizeof(wchar_t);
    iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    text.resize(inLeft == 0 ? text.size() - outLeft / sizeof(wchar_t) : 0);
    return text;
}

locale_t ClassicLocale() {
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", nullptr);
    return classic;
}

}  // namespace

wchar_t UserDecimalPoint() {
    const std::wstring point = FromUtf8(UserLocaleItem(LC_NUMERIC_MASK, RADIXCHAR));
    return point.empty() ? L'.' : point.front();
}

wchar_t UserListSeparator() {
    return UserDecimalPoint() == L',' ? L';' : L',';
}

int UserCountryDiallingCode() {
    const std::string code = UserLocaleItem(LC_TELEPHONE_MASK, _NL_TELEPHONE_INT_PREFIX);
    return static_cast<int>(std::strtol(code.c_str(), nullptr, 10));
}

CString UserCountryLetters() {
    return FromUtf8(UserLocaleItem(LC_ADDRESS_MASK, _NL_ADDRESS_COUNTRY_AB2));
}

CString UserCurrencySymbol() {
    return Decode(UserLocaleItem(LC_MONETARY_MASK, CURRENCY_SYMBOL),
                  UserLocaleItem(LC_MONETARY_MASK, _NL_MONETARY_CODESET));
}

CString UserCurrencyCode() {
    constexpr int kCodeLength = 3;  // the locale adds a separator
    return CString(FromUtf8(UserLocaleItem(LC_MONETARY_MASK, INT_CURR_SYMBOL))).Left(kCodeLength);
}

CString CurrentDecimalPoint() {
    return FromUtf8(nl_langinfo(RADIXCHAR));
}

ScopedClassicLocale::ScopedClassicLocale() : m_previous(uselocale(ClassicLocale())) {}

ScopedClassicLocale::~ScopedClassicLocale() {
    uselocale(static_cast<locale_t>(m_previous));
}

}  // namespace Korva::Platform
