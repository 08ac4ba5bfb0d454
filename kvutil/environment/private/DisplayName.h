#pragma once

#include "kvutil/platform/CString.h"

namespace Korva {

/// What `GetUser` gives for a login name.
CString DisplayName(const CString& login, bool initials);

}  // namespace Korva
