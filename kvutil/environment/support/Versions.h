#pragma once

#include "kvutil/Export.h"

/// Whether the operating system is of the kind with that index. This system counts as one of the
/// family with users and access rights, and its version is the kernel's.
///
/// | index   | true for                                          |
/// |---------|---------------------------------------------------|
/// | 0       | any version                                       |
/// | 1       | 3.51                                              |
/// | 2, 3, 4 | 4.x, 4.0, and 4.0 of build 1381                   |
/// | 5, 6, 7 | 5.x, 5.0, 5.1                                     |
/// | 8 to 11 | versions of the older single-user family, so none |
KVUTIL_API bool IsOSVersion(int index);
