/*
 * Keeps a display label and a conversion factor for each base dimension in two parallel arrays and
 * derives the conversion of other dimensions from the factors. Choosing a catalogue unit writes
 * both arrays together, while `SetUnitFactor` and `SetUnitString` can change one without the
 * other. The current index is not stored but looked up from the label. The named systems are
 * columns of one table, used both to select a system and to recognise it by its labels.
 */
#include "kvutil/units/Unit.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "kvutil/platform/Characters.h"
#include "kvutil/units/BaseUnits.h"
#include "kvutil/units/private/Catalogue.h"

namespace Korva::Data {
namespace {

using enum Dimension;

// Both constants are -1. `SetCurSel` refuses that index, but `String` and `Factor` take it as the
// current unit, so test the result of a failed search before passing it to them.
constexpr int kCurrentUnit = -1;
constexpr int kNotFound = -1;

/// The label of one base dimension in each of the named unit systems.
struct SystemLabels {
    // A base dimension without a row, as `ANGLE` is, keeps its unit when a system is selected.
    Dimension base;
    const wchar_t* si;
    const wchar_t* kNm;
    const wchar_t* kNmMs;
    const wchar_t* kipFt;
    const wchar_t* kipIn;
};

using System = const wchar_t* SystemLabels::*;

// clang-format off
constexpr SystemLabels kSystems[] = {
    //            si       kNm       kNmMs     kipFt       kipIn
    {FORCE,       L"N",    L"kN",    L"kN",    L"kip",     L"kip"},
    {LENGTH,      L"m",    L"m",     L"m",     L"ft",      L"in"},
    {DISP,        L"m",    L"mm",    L"mm",    L"in",      L"in"},
    {PROP_LEN,    L"m",    L"cm",    L"cm",    L"in",      L"in"},
    {MASS,        L"kg",   L"t",     L"kg",    L"lb",      L"lb"},
    {TIME,        L"s",    L"s",     L"ms",    L"s",       L"s"},
    {TEMPERATURE, L"K",    L"°C",    L"°C",    L"°F",      L"°F"},
    {STRESS,      L"Pa",   L"N/mm²", L"N/mm²", L"kip/in²", L"ksi"},
    {ACCEL,       L"m/s²", L"m/s²",  L"m/s²",  L"ft/s²",   L"ft/s²"},
    {ENERGY,      L"J",    L"MJ",    L"kJ",    L"ft.lbf",  L"in.lbf"},
    {VEL,         L"m/s",  L"m/s",   L"m/s",   L"ft/s",    L"in/s"},
    {STRAIN,      L"ε",    L"mε",    L"%",     L"%",       L"%"},
    {TIME_MED,    L"s",    L"min",   L"min",   L"min",     L"min"},
    {TIME_LONG,   L"s",    L"day",   L"day",   L"day",     L"day"},
};
// clang-format on

void Select(CUnit& units, System system) {
    // The result of `SetCurSel` is not looked at: a label must be spelled exactly as in the
    // catalogue, or its dimension keeps the unit it had.
    for (const SystemLabels& row : kSystems) {
        units.SetCurSel(row.base, row.*system);
    }
}

// No two columns of the table are alike, so at most one system matches. The unit of `ANGLE` plays
// no part.
bool IsSelected(const CUnit& units, System system) {
    return std::ranges::all_of(kSystems, [&](const SystemLabels& row) {
        return units.UnitString(row.base) == row.*system;
    });
}

// Base dimensions are numbered from 1 and slots from 0. Callers must make sure that `base` is a
// base dimension, since any other number leads outside the arrays.
std::size_t SlotOf(Dimension base) {
    return static_cast<std::size_t>(base) - 1;
}

// The first match in catalogue order wins, which matters without case if two labels differ only in
// case.
template <class Equal>
int IndexOf(Dimension base, std::wstring_view label, Equal equal) {
    const auto units = CatalogueOf(base);
    for (int index = 0; index < std::ssize(units); ++index) {
        if (equal(units[index].label, label)) return index;
    }
    return kNotFound;
}

}  // namespace

// The array of factors has no initial values of its own, so `Init` must fill every slot.
CUnit::CUnit() {
    Init();
}

CUnit* CUnit::Clone() const {
    return new CUnit(*this);
}

bool CUnit::operator==(const CUnit& other) const {
    return m_dUnitFactor == other.m_dUnitFactor && m_csUnitString == other.m_csUnitString;
}

// Relies on the catalogue listing the default unit of each base dimension first, at index 0.
void CUnit::Init() {
    for (int base = 1; base <= kNumBaseDimensions; ++base) {
        SetCurSel(static_cast<Dimension>(base), 0);
    }
}

int CUnit::FindUnit(Dimension base, const CString& label) const {
    return IndexOf(base, label, std::equal_to());
}

int CUnit::FindUnitNoCase(Dimension base, const CString& label) const {
    return IndexOf(base, label, Platform::EqualsNoCase);
}

int CUnit::GetCurSel(Dimension base) const {
    return FindUnit(base, UnitString(base));
}

bool CUnit::SetCurSel(Dimension base, int index) {
    const auto units = CatalogueOf(base);
    // Checked before anything is written, so a failure leaves label and factor as they were. It
    // also turns away dimensions that have no catalogue units.
    if (index < 0 || index >= std::ssize(units)) return false;
    m_csUnitString[SlotOf(base)] = CString(units[index].label);
    m_dUnitFactor[SlotOf(base)] = units[index].factor;
    return true;
}

bool CUnit::SetCurSel(Dimension base, const CString& label) {
    // A label that is not found gives -1, which the index form refuses.
    return SetCurSel(base, FindUnit(base, label));
}

CString CUnit::String(Dimension base, int index) const {
    return index == kCurrentUnit ? UnitString(base) : CBaseUnits().String(base, index);
}

double CUnit::Factor(Dimension base, int index) const {
    // The test of the dimension guards the array; other dimensions are left to `CBaseUnits`.
    if (index == kCurrentUnit && IsBaseDimension(base)) return m_dUnitFactor[SlotOf(base)];
    return CBaseUnits().Factor(base, index);
}

// `GetCurSel` goes by the label, so it still names the same catalogue unit after this.
bool CUnit::SetUnitFactor(Dimension base, double factor) {
    if (!IsBaseDimension(base)) return false;
    m_dUnitFactor[SlotOf(base)] = factor;
    return true;
}

bool CUnit::SetUnitString(Dimension base, const CString& label) {
    if (!IsBaseDimension(base)) return false;
    // To pair a catalogue label with another factor, call `SetUnitFactor` afterwards, because
    // `SetCurSel` overwrites the factor.
    if (!SetCurSel(base, label)) m_csUnitString[SlotOf(base)] = label;
    return true;
}

CString CUnit::UnitString(Dimension base, bool) const {
    return IsBaseDimension(base) ? m_csUnitString[SlotOf(base)] : CString();
}

double CUnit::Conversion(Dimension dimension) const {
    if (dimension == PERCENT) return 100;

    // Indexed by dimension number, which starts at 1, hence the extra element; the factors are
    // found one place lower.
    int exponents[kNumBaseDimensions + 1];
    UnitFactor(dimension, exponents);
    double conversion = 1;
    for (int base = 1; base <= kNumBaseDimensions; ++base) {
        const int power = exponents[base];
        const double factor = m_dUnitFactor[base - 1];
        // Force over length, with exponents 1 and -1 and factors 0.001 (kN) and 1000 (mm), gives
        // 0.001 × 1000⁻¹ = 0.000001. A dimension whose exponents are all 0 gives 1.
        if (power != 0) conversion *= power == 1 ? factor : std::pow(factor, power);
    }
    return conversion;
}

// Unlike `Init`, this leaves the unit of `ANGLE` alone.
void CUnit::SetUnitSi() {
    Select(*this, &SystemLabels::si);
}

void CUnit::SetUnitkNm() {
    Select(*this, &SystemLabels::kNm);
}

void CUnit::SetUnitkNm_ms() {
    Select(*this, &SystemLabels::kNmMs);
}

void CUnit::SetUnitKipft() {
    Select(*this, &SystemLabels::kipFt);
}

void CUnit::SetUnitKipin() {
    Select(*this, &SystemLabels::kipIn);
}

bool CUnit::IsUnitSi() const {
    return IsSelected(*this, &SystemLabels::si);
}

bool CUnit::IsUnitkNm() const {
    return IsSelected(*this, &SystemLabels::kNm);
}

bool CUnit::IsUnitkNm_ms() const {
    return IsSelected(*this, &SystemLabels::kNmMs);
}

bool CUnit::IsUnitKipft() const {
    return IsSelected(*this, &SystemLabels::kipFt);
}

bool CUnit::IsUnitKipin() const {
    return IsSelected(*this, &SystemLabels::kipIn);
}

bool CUnit::IsUnitMetric(Dimension base) const {
    if (base == TIME || base == TIME_MED || base == TIME_LONG) return true;
    const int index = GetCurSel(base);
    // A label from outside the catalogue has no index and counts as not metric; the test must come
    // first to guard the subscript.
    return index != kNotFound && CatalogueOf(base)[index].metric;
}

CUnit CUnit::mm_or_inch() const {
    CUnit units = *this;
    // Both tests use the label from before any change. `SetCurSel` brings the matching factor
    // along, so a factor set by hand is replaced when the label changes.
    const CString label = UnitString(DISP);
    if (label == L"m" || label == L"cm") units.SetCurSel(DISP, L"mm");
    if (label == L"ft") units.SetCurSel(DISP, L"in");
    return units;
}

// Velocity, strain and angle are left out, so choices that differ only in these give the same
// summary. The arguments must stay in the order of the placeholders.
CString CUnit::BuildUnitString(bool) const {
    return FormatString(L"%s  (%s, %s, %s)  %s  %s  (%s, %s, %s)  %s  %s  %s", UnitString(FORCE),
                        UnitString(LENGTH), UnitString(DISP), UnitString(PROP_LEN),
                        UnitString(MASS), UnitString(STRESS), UnitString(TIME),
                        UnitString(TIME_MED), UnitString(TIME_LONG), UnitString(TEMPERATURE),
                        UnitString(ACCEL), UnitString(ENERGY));
}

}  // namespace Korva::Data
