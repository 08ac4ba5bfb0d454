#pragma once

#include "kvutil/platform/Module.h"

namespace Korva::Platform {

/// Keeps the handle that `LibraryModule` gives. Only the entry point calls it.
void SetLibraryModule(HMODULE module);

}  // namespace Korva::Platform
