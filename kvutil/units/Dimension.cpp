/*
 * Translates dimensions between their numbers, stored names, labels and powers of base dimensions.
 * `kDimensions` is the centre: `RowOf` searches it by number for `UnitFactor` and
 * `DimensionString`, and `DimensionID` scans it by name before it tries the aliases. `UnitTable`
 * packs two dimensions into one key and unpacks them again, and `MapDimension` carries numbers of
 * an older numbering over. In the searches of these tables, a number or name that is not found
 * ends as `UNDEF`, which has no powers.
 */
#include "kvutil/units/Dimension.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "kvutil/platform/Module.h"
#include "kvutil/platform/StringTable.h"
#include "kvutil/units/Unit.h"

namespace Korva {
namespace {

using enum Dimension;

// One factor in a product of base dimensions: PRESSURE is {FORCE, 1} times {LENGTH, -2}. The
// default, NONE to the power 0, fills the unused places of a row.
struct Power {
    Dimension base = NONE;
    int exponent = 0;
};

struct DimensionRow {
    // The key of the binary search, by which the rows must rise. The row of UNDEF must also stay
    // first, because `RowOf` falls back on entry 0.
    Dimension dimension;
    const wchar_t* text;  ///< the stored form, if it has one
    // Lengths of different use are separate bases: AREA is LENGTH squared, CS_AREA is PROP_LEN
    // squared, and CS_AREA_IO is LENGTH squared again. CS_AREA_PER_LENGTH keeps DISP squared apart
    // from LENGTH to the power -1, so it does not reduce to one length, whereas in
    // MOMENT_PER_LENGTH the two lengths cancel and leave FORCE alone. A base may appear only once
    // in a row, since `UnitFactor` stores each exponent and does not add them up.
    Power powers[3];
};

// A further spelling that is accepted on reading but not written. It must be in upper case and
// without "UNIT_", because `DimensionID` has changed the text in both ways before it compares.
struct Alias {
    std::wstring_view text;
    Dimension dimension;
};

/// A run of numbers of the older numbering, which stand for consecutive dimensions.
struct OlderNumbers {
    // Both ends belong to the run. A dimension inserted into the enumeration inside such a run
    // would shift the later ones and change what the older numbers stand for.
    int first;
    int last;
    Dimension firstDimension;
};

// clang-format off
constexpr DimensionRow kDimensions[] = {
    {UNDEF,                 L"UNDEF",                 {}},
    {NONE,                  L"NULL",                  {}},
    {FORCE,                 L"FORCE",                 {{FORCE, 1}}},
    {LENGTH,                L"LENGTH",                {{LENGTH, 1}}},
    {MASS,                  L"MASS",                  {{MASS, 1}}},
    {TIME,                  L"TIME",                  {{TIME, 1}}},
    {TEMPERATURE,           L"TEMPERATURE",           {{TEMPERATURE, 1}}},
    {DISP,                  L"DISP",                  {{DISP, 1}}},
    {STRESS,                L"STRESS",                {{STRESS, 1}}},
    {ACCEL,                 L"ACCEL",                 {{ACCEL, 1}}},
    {PROP_LEN,              L"PROP_LEN",              {{PROP_LEN, 1}}},
    {ENERGY,                L"ENERGY",                {{ENERGY, 1}}},
    {VEL,                   L"VEL",                   {{VEL, 1}}},
    {ANGLE,                 L"ANGLE",                 {{ANGLE, 1}}},
    {STRAIN,                L"STRAIN",                {{STRAIN, 1}}},
    {TIME_MED,              L"TIME_MED",              {{TIME_MED, 1}}},
    {TIME_LONG,             L"TIME_LONG",             {{TIME_LONG, 1}}},
    {WORK,                  L"WORK",                  {{ENERGY, 1}}},
    {MOMENT,                L"MOMENT",                {{FORCE, 1}, {LENGTH, 1}}},
    {PRESSURE,              L"PRESSURE",              {{FORCE, 1}, {LENGTH, -2}}},
    {FORCE_PER_LENGTH,      L"FORCE_PER_LENGTH",      {{FORCE, 1}, {LENGTH, -1}}},
    {MOMENT_PER_LENGTH,     L"MOMENT_PER_LENGTH",     {{FORCE, 1}}},
    {MOMENT_PER_ROTATION,   L"MOMENT_PER_ROTATION",   {{FORCE, 1}, {LENGTH, 1}}},
    {STRN,                  L"STRN",                  {}},
    {EI,                    L"EI",                    {{FORCE, 1}, {LENGTH, 2}}},
    {WARP_CONST,            L"WARP_CONST",            {{PROP_LEN, 6}}},
    {AREA,                  L"AREA",                  {{LENGTH, 2}}},
    {FIRST_MOMENT_AREA,     L"1ST_MOMENT_AREA",       {{PROP_LEN, 3}}},
    {SECOND_MOMENT_AREA,    L"2ND_MOMENT_AREA",       {{PROP_LEN, 4}}},
    {VOLUME,                L"VOLUME",                {{LENGTH, 3}}},
    {PER_LENGTH,            L"PER_LENGTH",            {{LENGTH, -1}}},
    {PER_AREA,              L"PER_AREA",              {{LENGTH, -2}}},
    {PER_VOLUME,            L"PER_VOLUME",            {{LENGTH, -3}}},
    {CS_AREA,               L"CS_AREA",               {{PROP_LEN, 2}}},
    {CS_AREA_PER_LENGTH,    L"CS_AREA_PER_LENGTH",    {{DISP, 2}, {LENGTH, -1}}},
    {CURV,                  L"CURV",                  {{DISP, -1}}},
    {INERTIA,               L"INERTIA",               {{LENGTH, 2}, {MASS, 1}}},
    {DENSITY,               L"DENSITY",               {{LENGTH, -3}, {MASS, 1}}},
    {AREA_DENSITY,          L"AREA_DENSITY",          {{LENGTH, -2}, {MASS, 1}}},
    {WEIGHT_DENSITY,        L"WEIGHT_DENSITY",        {{FORCE, 1}, {LENGTH, -3}}},
    {MASS_PER_LENGTH,       L"MASS_PER_LENGTH",       {{LENGTH, -1}, {MASS, 1}}},
    {PER_MASS,              L"PER_MASS",              {{MASS, -1}}},
    {ROTATION,              L"ROTATION",              {}},
    {ANG_VELOCITY,          L"ANG_VELOCITY",          {{TIME, -1}}},
    {ANG_ACCELERATION,      L"ANG_ACCELERATION",      {{TIME, -2}}},
    {FLOW_RATE,             L"FLOW_RATE",             {{LENGTH, 3}, {TIME, -1}}},
    {INV_VEL,               L"INV_VEL",               {{LENGTH, -1}, {TIME, 1}}},
    {FREQUENCY,             L"FREQUENCY",             {{TIME, -1}}},
    {ANG_FREQUENCY,         L"ANG_FREQUENCY",         {{TIME, -1}}},
    {PERIOD,                L"PERIOD",                {{TIME, 1}}},
    {THERMAL_EXP,           L"THERMAL_EXP",           {{TEMPERATURE, -1}}},
    {TEMPERATURE_GRAD,      L"TEMPERATURE_GRAD",      {{LENGTH, -1}, {TEMPERATURE, 1}}},
    {IMPULSE,               L"IMPULSE",               {{FORCE, 1}, {TIME, 1}}},
    {MOMENTUM,              L"MOMENTUM",              {{LENGTH, 1}, {MASS, 1}, {TIME, -1}}},
    {ANG_MOMENTUM,          L"ANG_MOMENTUM",          {{LENGTH, 2}, {MASS, 1}, {TIME, -1}}},
    {DAMPING,               L"DAMPING",               {{FORCE, 1}, {LENGTH, -1}, {TIME, 1}}},
    {IMPULSE_PER_AREA,      L"IMPULSE_PER_AREA",      {{FORCE, 1}, {LENGTH, -2}, {TIME, 1}}},
    {IMPULSE_PER_LENGTH,    L"IMPULSE_PER_LENGTH",    {{FORCE, 1}, {LENGTH, -1}, {TIME, 1}}},
    {ANG_DAMPING,           L"ANG_DAMPING",           {{FORCE, 1}, {LENGTH, 1}, {TIME, 1}}},
    {ENERGY_DENSITY,        L"ENERGY_DENSITY",        {{ENERGY, 1}, {LENGTH, -3}}},
    {ENERGY_PER_LENGTH,     L"ENERGY_PER_LENGTH",     {{ENERGY, 1}, {LENGTH, -1}}},
    {COMPLIANCE,            L"COMPLIANCE",            {{FORCE, -1}, {LENGTH, 2}}},
    {ENERGY_PER_AREA,       L"ENERGY_PER_AREA",       {{ENERGY, 1}, {LENGTH, -2}}},
    {ENERGY_PER_MASS,       nullptr,                  {{ENERGY, 1}, {MASS, -1}}},
    {I_PER_LENGTH,          L"I_PER_LENGTH",          {{PROP_LEN, 4}, {LENGTH, -1}}},
    {VOLUME_PER_AREA,       L"VOLUME_PER_AREA",       {{PROP_LEN, 3}, {LENGTH, -2}}},
    {VOLUME_PER_LENGTH,     L"VOLUME_PER_LENGTH",     {{PROP_LEN, 3}, {LENGTH, -1}}},
    {DEGREE,                L"DEGREE",                {}},
    {PERCENT,               L"PERCENT",               {}},
    {WARP_CONST_IO,         L"WARP_CONST_IO",         {{LENGTH, 6}}},
    {FIRST_MOMENT_AREA_IO,  L"1ST_MOMENT_AREA_IO",    {{LENGTH, 3}}},
    {SECOND_MOMENT_AREA_IO, L"2ND_MOMENT_AREA_IO",    {{LENGTH, 4}}},
    {CS_AREA_IO,            L"CS_AREA_IO",            {{LENGTH, 2}}},
    {CS_AREA_PER_LENGTH_IO, L"CS_AREA_PER_LENGTH_IO", {{LENGTH, 1}}},
    {CURV_IO,               L"CURV_IO",               {{DISP, -1}}},
};

// Searched only when no stored name matches, so an alias that equals a stored name would have no
// effect. "FIRST_MOMENT_AREA", for example, reads as the dimension that is stored as
// "1ST_MOMENT_AREA".
constexpr Alias kAliases[] = {
    {L"LEN",                  LENGTH},
    {L"TEMP",                 TEMPERATURE},
    {L"DISPLACEMENT",         DISP},
    {L"ACC",                  ACCEL},
    {L"ACCELERATION",         ACCEL},
    {L"FIRST_MOMENT_AREA",    FIRST_MOMENT_AREA},
    {L"SECOND_MOMENT_AREA",   SECOND_MOMENT_AREA},
    {L"ROTN",                 ROTATION},
    {L"ANG_VEL",              ANG_VELOCITY},
    {L"ANGULAR_VELOCITY",     ANG_VELOCITY},
    {L"ANG_ACC",              ANG_ACCELERATION},
    {L"ANGULAR_ACCELERATION", ANG_ACCELERATION},
    {L"ANG_FREQ",             ANG_FREQUENCY},
    {L"TEMP_GRAD",            TEMPERATURE_GRAD},
    {L"TEMP_GRADIENT",        TEMPERATURE_GRAD},
    {L"TEMPERATURE_GRADIENT", TEMPERATURE_GRAD},
    {L"ANGULAR_MOMENTUM",     ANG_MOMENTUM},
    {L"PRESSURE_IMPULSE",     IMPULSE_PER_AREA},
    {L"IMPULSE_PER_LEN",      IMPULSE_PER_LENGTH},
    {L"ENERGY_PER_LEN",       ENERGY_PER_LENGTH},
};

// The runs do not overlap, so at most one of them fits a number. Numbers in the gaps, such as 14
// or 37 to 40, have no dimension.
constexpr OlderNumbers kOlderNumbering[] = {
    {      0,      10, NONE},
    {     11,      13, WORK},
    {     15,      17, FORCE_PER_LENGTH},
    {     18,      18, STRAIN},
    {     19,      36, EI},
    {     41,      41, DISP},
    {     42,      42, VEL},
    {     43,      43, ACCEL},
    {     44,      47, ROTATION},
    {     51,      53, FREQUENCY},
    {     61,      62, THERMAL_EXP},
    {     71,      77, IMPULSE},
    {     81,      81, ENERGY},
    {     82,      85, ENERGY_DENSITY},
    {     91,      91, I_PER_LENGTH},
    {    101,     102, DEGREE},
    {1000020, 1000020, WARP_CONST_IO},
    {1000022, 1000023, FIRST_MOMENT_AREA_IO},
    {1000028, 1000030, CS_AREA_IO},
};
// clang-format on

static_assert(std::ranges::is_sorted(kDimensions, {}, &DimensionRow::dimension));

/// The row of `UNDEF` stands for every number that is no dimension.
const DimensionRow& RowOf(Dimension dimension) {
    // Finds the first row that is not below the number. For a number without a row of its own that
    // is the row of a later dimension, or the end of the table, so the result is tested first for
    // the end, which must not be read, and then for equality.
    const auto* row =
        std::ranges::lower_bound(kDimensions, dimension, {}, &DimensionRow::dimension);
    return row != std::end(kDimensions) && row->dimension == dimension ? *row : kDimensions[0];
}

// A key holds two dimensions of 16 bits each, the first in the low half and the second in the high
// half.
constexpr unsigned kHalfKeyBits = 16;
constexpr unsigned kHalfKeyMask = 0xFFFF;

}  // namespace

// The caller's array must have room for `kNumBaseDimensions + 1` ints, indexed by the number of
// the base dimension. For MOMENT, entries 1 (FORCE) and 2 (LENGTH) become 1 and the rest 0. An
// unknown dimension leaves only zeros, just as one without powers does.
void UnitFactor(Dimension dimension, int* exponents) {
    std::memset(exponents, 0, (kNumBaseDimensions + 1) * sizeof(int));
    for (const Power& power : RowOf(dimension).powers) {
        // Unused places of the row write 0 to the entry of NONE, which is why the array has one
        // entry more than there are base dimensions.
        exponents[static_cast<int>(power.base)] = power.exponent;
    }
}

unsigned int UnitTable(Dimension first, Dimension second) {
    // FORCE (1) with LENGTH (2) gives 0x00020001; the other order gives 0x00010002, so the order
    // of the pair matters. The mask keeps high bits of the first number out of the second one's
    // half.
    return static_cast<unsigned>(second) << kHalfKeyBits |
           (static_cast<unsigned>(first) & kHalfKeyMask);
}

unsigned int UnitTable(const std::pair<Dimension, Dimension>& dimensions) {
    return UnitTable(dimensions.first, dimensions.second);
}

std::pair<Dimension, Dimension> UnitTable(unsigned int key) {
    // Undoes the packing exactly for numbers from 0 to 0xFFFF; higher bits were lost when the key
    // was made. The halves are cast without a check that such dimensions exist.
    return {static_cast<Dimension>(key & kHalfKeyMask),
            static_cast<Dimension>(key >> kHalfKeyBits)};
}

namespace Data {

CString CUnit::DimensionLabel(Dimension dimension, bool nameNone) {
    // NONE is settled here and does not reach the string table.
    if (dimension == NONE) return nameNone ? L"<null>" : L"";
    // The string table names these two only for hosts that read it themselves.
    if (dimension == ENERGY_PER_AREA || dimension == I_PER_LENGTH) return {};
    // The number of the dimension is also the number of its string, so renumbering the enumeration
    // means renumbering the strings. A string that is not there gives an empty label.
    return Platform::LoadString(Platform::LibraryModule(), static_cast<unsigned>(dimension))
        .value_or(CString());
}

CString CUnit::DimensionString(Dimension dimension) {
    const wchar_t* text = RowOf(dimension).text;
    // ENERGY_PER_MASS has no stored form and is written as "UNDEF", just like a number that is no
    // dimension, so reading the text back does not restore it.
    return text != nullptr ? text : RowOf(UNDEF).text;
}

Dimension CUnit::DimensionID(const CString& text) {
    constexpr std::wstring_view kPrefix = L"UNIT_";
    CString upperCase = text;
    // `name` only views the buffer of `upperCase`, which therefore has to be a local copy that
    // outlives the search. Upper case comes before the test for the prefix, so "unit_len" loses
    // its prefix too and then matches the alias "LEN".
    std::wstring_view name = upperCase.MakeUpper();
    if (name.starts_with(kPrefix)) name.remove_prefix(kPrefix.size());

    for (const DimensionRow& row : kDimensions) {
        // The null test has to come first, because a view cannot be compared with a null pointer.
        if (row.text != nullptr && name == row.text) return row.dimension;
    }
    const auto* alias = std::ranges::find(kAliases, name, &Alias::text);
    // UNDEF is the answer for unknown text and also for the text "UNDEF", so a caller cannot tell
    // the two apart by the result.
    return alias != std::end(kAliases) ? alias->dimension : UNDEF;
}

Dimension CUnit::MapDimension(int olderNumber) {
    for (const auto& [first, last, firstDimension] : kOlderNumbering) {
        if (first <= olderNumber && olderNumber <= last) {
            // Keeps the distance from the start of the run: 16 lies in the run 15 to 17 and gives
            // the dimension one after FORCE_PER_LENGTH.
            return static_cast<Dimension>(static_cast<int>(firstDimension) + olderNumber - first);
        }
    }
    return UNDEF;
}

}  // namespace Data
}  // namespace Korva
