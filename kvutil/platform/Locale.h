#pragma once

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

/// Two locales matter. The user's locale is the one that the environment names (`LC_ALL`, `LANG`
/// and so on); it is read at every call, and one that is not installed counts as "C". The current
/// locale is the C library's: "C" unless the host has changed it. The library never changes it.
namespace Korva::Platform {

KVUTIL_API wchar_t UserDecimalPoint();

/// ';' where the user's decimal point is ',', else ','.
KVUTIL_API wchar_t UserListSeparator();

/// The international dialling code of the user's country, such as 44; 0 when there is none.
KVUTIL_API int UserCountryDiallingCode();

/// The two letters of the user's country in ISO 3166-1, such as "GB"; empty when there is none.
KVUTIL_API CString UserCountryLetters();

/// The symbol of the user's currency, such as "€"; empty when there is none.
KVUTIL_API CString UserCurrencySymbol();

/// The ISO 4217 code of the user's currency, such as "EUR"; empty when there is none.
KVUTIL_API CString UserCurrencyCode();

/// The decimal point with which the calling thread reads and writes numbers.
KVUTIL_API CString CurrentDecimalPoint();

/// While one lives, the calling thread is in the "C" locale, and so reads and writes numbers with
/// '.'. Other threads and the process's locale are not touched.
class KVUTIL_API ScopedClassicLocale {
public:
    ScopedClassicLocale();
    ScopedClassicLocale(const ScopedClassicLocale&) = delete;
    ScopedClassicLocale& operator=(const ScopedClassicLocale&) = delete;
    ~ScopedClassicLocale();

private:
    void* m_previous;
};

}  // namespace Korva::Platform
