#pragma once

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

namespace Korva {

/// The login name of the account that the process runs under; at most 256 characters.
KVUTIL_API CString GetUserNameW();

/// The first 15 characters of the computer's name.
KVUTIL_API CString GetComputerNameW();

/// The login name for display: "anna-lena.berg" gives "Anna-Lena Berg", or as initials "A-LB".
KVUTIL_API CString GetUser(bool initials);

}  // namespace Korva
