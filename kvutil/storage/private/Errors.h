/*
 * Formats a wide message and throws it as a `sqlite3pp::database_error`, converted to UTF-8 first;
 * it never returns to the caller.
 */
#pragma once

#include "kvutil/platform/Unicode.h"
#include "kvutil/platform/WideFormat.h"
#include "kvutil/storage/sqlite3pp.h"

namespace Korva::Storage {

template <class... Arguments>
[[noreturn]] void ThrowDatabaseError(const wchar_t* format, const Arguments&... arguments) {
    throw sqlite3pp::database_error(Platform::ToUtf8(Platform::FormatWide(format, arguments...)));
}

}  // namespace Korva::Storage
