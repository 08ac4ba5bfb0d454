/*
 * Answers questions about units by searching the rows that `CatalogueOf` gives for a dimension, by
 * position or by spelling. Factors come straight from the row found, whereas validity consults a
 * short list of exceptions first, so the two can disagree on a label. Nothing is stored between
 * calls.
 */
#include "kvutil/units/BaseUnits.h"

#include <algorithm>

#include "kvutil/units/private/Catalogue.h"

namespace Korva::Data {
namespace {

/// A label that is listed as valid though it has no factor, or the reverse.
struct ListingException {
    Dimension dimension;
    std::wstring_view label;
    bool listed;
};

// clang-format off
constexpr ListingException kListingExceptions[] = {
    {Dimension::MASS,   L"g",      false},
    {Dimension::ANGLE,  L"Radian", false},
    {Dimension::ANGLE,  L"radian", true},
    {Dimension::STRAIN, L"-",      false},
    {Dimension::STRAIN, L" ",      true},
};
// clang-format on

const CatalogueUnit* UnitAt(Dimension dimension, int index) {
    const auto units = CatalogueOf(dimension);
    return index >= 0 && index < std::ssize(units) ? &units[index] : nullptr;
}

const CatalogueUnit* UnitSpelled(Dimension dimension, std::wstring_view label) {
    const auto matches = [label](const wchar_t* alias) {
        // Unused places among the aliases are null and must be skipped, because a null pointer
        // cannot be compared as text.
        return alias != nullptr && label == alias;
    };
    for (const CatalogueUnit& unit : CatalogueOf(dimension)) {
        if (unit.label == label || std::ranges::any_of(unit.aliases, matches)) return &unit;
    }
    return nullptr;
}

bool IsListed(Dimension dimension, std::wstring_view label) {
    for (const ListingException& exception : kListingExceptions) {
        // An exception decides before the catalogue is searched, so "g" is refused as a mass
        // although `Factor` gives 1000 for it.
        if (exception.dimension == dimension && exception.label == label) return exception.listed;
    }
    return UnitSpelled(dimension, label) != nullptr;
}

bool IsListedAnywhere(std::wstring_view label) {
    for (int base = 1; base <= kNumBaseDimensions; ++base) {
        if (IsListed(static_cast<Dimension>(base), label)) return true;
    }
    return false;
}

}  // namespace

int CBaseUnits::NumUnits(Dimension dimension) const {
    return static_cast<int>(CatalogueOf(dimension).size());
}

CString CBaseUnits::String(Dimension dimension, int index) const {
    const CatalogueUnit* unit = UnitAt(dimension, index);
    return unit != nullptr ? CString(unit->label) : CString();
}

double CBaseUnits::Factor(Dimension dimension, int index) const {
    const CatalogueUnit* unit = UnitAt(dimension, index);
    return unit != nullptr ? unit->factor : 0;
}

double CBaseUnits::Factor(Dimension dimension, const CString& label) const {
    const CatalogueUnit* unit = UnitSpelled(dimension, label);
    // The factors in the catalogue are all positive, so zero can only mean a missing unit; test
    // for it before dividing by the result.
    return unit != nullptr ? unit->factor : 0;
}

bool CBaseUnits::ValidString(Dimension dimension, const CString& label, bool strict) const {
    if (label.IsEmpty()) return false;
    // Without `strict`, "kN" is still refused as a length because force lists it, while a label
    // that no base dimension lists is accepted. The mass "g" is refused either way, since
    // acceleration lists it.
    return IsListed(dimension, label) || (!strict && !IsListedAnywhere(label));
}

}  // namespace Korva::Data
