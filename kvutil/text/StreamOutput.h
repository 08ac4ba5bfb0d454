#pragma once

#include <iosfwd>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

namespace Korva {

/// Writes wide text to a narrow stream as UTF-8. Throws `std::range_error` on malformed text.
KVUTIL_API std::ostream& operator<<(std::ostream& out, const CString& text);
KVUTIL_API std::ostream& operator<<(std::ostream& out, const wchar_t* text);

}  // namespace Korva
