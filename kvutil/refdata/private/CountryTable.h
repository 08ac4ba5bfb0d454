#pragma once

#include <span>

#include "kvutil/refdata/Country.h"

namespace Korva::Data {

struct CountryRow {
    /// Every member of CEN counts as European.
    enum Membership { kNeither, kEuropean, kCen };

    CCountry::Code code;
    const wchar_t* abbreviation;
    CCountry::Code continent;
    int localeNumber;
    Membership membership;
    const wchar_t* name;
};

/// One row for each code, in order, from `CCountry::kGlobal` on.
std::span<const CountryRow> CountryTable();

}  // namespace Korva::Data
