#pragma once

#include <cstdarg>
#include <string>
#include <type_traits>

#include "kvutil/Export.h"

namespace Korva::Platform {

/// Formats wide text in the manner of `printf`, without a limit on its length.
///
/// - `%s` and `%c` take wide arguments; `%hs`, `%S`, `%hc` and `%C` take UTF-8. A null text is
///   written as "(null)".
/// - Besides the standard sizes, `I64` is 64 bits, `I32` is 32 and `I` is the size of a pointer.
/// - Real numbers have the decimal point of the C library's current locale.
/// - Anything else after a '%', `%n` included, is copied as it stands and takes no argument.
KVUTIL_API std::wstring FormatWideV(const wchar_t* format, std::va_list arguments);

namespace Detail {

KVUTIL_API std::wstring FormatWideUnchecked(const wchar_t* format, ...);

template <class Argument>
auto AsVariadicArgument(const Argument& argument) {
    if constexpr (requires { argument.c_str(); }) {
        return argument.c_str();
    } else {
        static_assert(std::is_scalar_v<std::decay_t<Argument>>,
                      "a format takes numbers, characters, pointers and strings");
        return argument;
    }
}

}  // namespace Detail

/// `FormatWideV` for arguments given in place. String objects may be passed as they are.
template <class... Arguments>
std::wstring FormatWide(const wchar_t* format, const Arguments&... arguments) {
    return Detail::FormatWideUnchecked(format, Detail::AsVariadicArgument(arguments)...);
}

}  // namespace Korva::Platform
