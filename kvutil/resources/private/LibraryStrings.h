#pragma once

#include <span>

#include "kvutil/platform/StringTable.h"

namespace Korva::Resources {

/// The library's string table (British English): the display names of dimensions, each under the
/// number of its `Dimension`. Hosts read it through `Platform::LoadString`.
std::span<const Platform::StringResource> LibraryStrings();

}  // namespace Korva::Resources
