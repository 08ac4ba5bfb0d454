#pragma once

#include <span>
#include <string_view>

#include "kvutil/units/Dimension.h"

namespace Korva::Data {

/// A unit that a user may choose for a base dimension.
struct CatalogueUnit {
    std::wstring_view label;
    double factor;  ///< how many of it make one SI unit
    bool metric = false;
    const wchar_t* aliases[3] = {};  ///< other ways to type it
};

/// The units of a base dimension, the SI unit first; none for any other dimension.
std::span<const CatalogueUnit> CatalogueOf(Dimension dimension);

}  // namespace Korva::Data
