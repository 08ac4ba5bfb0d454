#pragma once

#include "kvutil/Export.h"

namespace Vesk::Util {

/// Starts a program, and gives whether it started. No shell is involved: the command line is split
/// at blanks, except between double quotes, and nothing else in it is special.
///
/// `startFolder` may be null. `environment` is null for the caller's own, or else a block of
/// "NAME=value" texts, each ended by a NUL, with one more NUL after the last. The program gets no
/// window from the library, so `hide` makes no difference.
KVUTIL_API bool executeApplication(const wchar_t* commandLine, const wchar_t* startFolder = nullptr,
                                   bool wait = false, bool hide = false,
                                   const wchar_t* environment = nullptr);

}  // namespace Vesk::Util

/// Asks the desktop to show a folder, and gives whether it could be asked. `owner` is not used.
KVUTIL_API bool showExplorer(void* owner, const wchar_t* folder);
