#pragma once

#include <optional>
#include <span>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"
#include "kvutil/platform/Module.h"

using UINT = unsigned int;

/// Numbered texts that a module has compiled in. Safe to use from any thread.
namespace Korva::Platform {

struct StringResource {
    unsigned id;
    const wchar_t* text;
};

/// Makes `strings` the table of `module`, until it is detached. The rows are not copied.
KVUTIL_API void AttachStringTable(HMODULE module, std::span<const StringResource> strings);
KVUTIL_API void DetachStringTable(HMODULE module);

/// The text of that number in one module's table.
KVUTIL_API std::optional<CString> LoadString(HMODULE module, unsigned id);

/// The text of that number in any table. The table attached last is searched first, so a host's
/// texts hide the library's.
KVUTIL_API std::optional<CString> LoadString(unsigned id);

}  // namespace Korva::Platform
