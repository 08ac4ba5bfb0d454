/*
 * Holds the fixed tables of display units and hands out the one that belongs to a base dimension.
 * Each row gives a label, the number of such units in one SI unit, a flag and, where there are
 * any, other spellings; a value in SI units times the factor is the value to display. The rows are
 * constants built from a few conversion factors. Some dimensions share a table, so a change to it
 * reaches each of them.
 */
#include "kvutil/units/private/Catalogue.h"

#include <numbers>

#include "kvutil/units/ImpConv.h"

namespace Korva::Data {
namespace {

using ImpConv::kKilogramsPerPound;
using ImpConv::kMetresPerFoot;
using ImpConv::kMetresPerInch;
using ImpConv::kNewtonsPerPoundForce;

// These two name the values of the flag column. The flag does not single out SI units: `m/s` and
// `rad` carry `kOther`, while minutes and days carry `kMetric`.
constexpr bool kMetric = true;
constexpr bool kOther = false;

// A factor counts display units per SI unit, so it is the reciprocal of the unit's size: with
// 0.3048 m to the foot this is about 3.2808.
constexpr double kFeetPerMetre = 1 / kMetresPerFoot;
constexpr double kInchesPerMetre = 1 / kMetresPerInch;
// In m/s². An acceleration of 9.80665 thus shows as 1 with the factor of `g` and as 100 with that
// of `%g`.
constexpr double kGravity = 9.80665;
constexpr double kMinute = 60;
constexpr double kHour = 3600;
constexpr double kDay = 86400;
// An average year of 365.25 days, which is 31,557,600 s, and not a calendar year.
constexpr double kYear = 365.25 * kDay;

// A kip of force is 1000 pounds-force, about 4448.2 N. The `kip` of the mass table is 1000 pounds
// of mass instead and does not use this constant.
constexpr double kNewtonsPerKip = 1000 * kNewtonsPerPoundForce;
// Makes the `Ton` of the mass table about 1016.05 kg. The spelling "ton" belongs to it, whereas
// "tonne" belongs to `t`, which is 1000 kg.
constexpr double kPoundsPerLongTon = 2240;
// 5280 * 0.3048 = 1609.344 m, so the factor of `mph` is 3600 / 1609.344, about 2.2369.
constexpr double kMetresPerMile = 5280 * kMetresPerFoot;
constexpr double kJoulesPerKilowattHour = 3.6e6;
constexpr double kJoulesPerBtu = 1055.05585262;  // the international table's
constexpr double kDegreesPerRadian = 180 / std::numbers::pi;
constexpr double kGonsPerRadian = 200 / std::numbers::pi;

// Stored files and reports rely on the order of the rows. Imperial factors follow from the exact
// definitions of the pound-force, the pound, the foot and the inch.
// clang-format off
constexpr CatalogueUnit kForce[] = {
    {L"N",         1,                                            kMetric},
    {L"kN",        1e-3,                                         kMetric},
    {L"MN",        1e-6,                                         kMetric},
    {L"lbf",       1 / kNewtonsPerPoundForce,                    kOther},
    {L"kip",       1 / kNewtonsPerKip,                           kOther},
    {L"tf",        0.0001019716212978,                           kOther},
};

// Shared by LENGTH, DISP and PROP_LEN, so a row put anywhere but at the end would move the unit
// positions of all three.
constexpr CatalogueUnit kLength[] = {
    {L"m",         1,                                            kMetric},
    {L"cm",        100,                                          kMetric},
    {L"mm",        1000,                                         kMetric},
    {L"ft",        kFeetPerMetre,                                kOther},
    {L"in",        kInchesPerMetre,                              kOther},
};

constexpr CatalogueUnit kMass[] = {
    {L"kg",        1,                                            kMetric},
    {L"t",         1e-3,                                         kMetric, {L"Tonne", L"tonne"}},
    {L"kt",        1e-6,                                         kMetric, {L"kTonne", L"ktonne"}},
    {L"g",         1000,                                         kMetric},
    {L"lb",        1 / kKilogramsPerPound,                       kOther},
    {L"Ton",       1 / (kPoundsPerLongTon * kKilogramsPerPound), kOther, {L"ton"}},
    {L"slug",      kMetresPerFoot / kNewtonsPerPoundForce,       kOther},
    {L"kip.s²/in", kMetresPerInch / kNewtonsPerKip,              kOther, {L"kip.s2/in"}},
    {L"kip.s²/ft", kMetresPerFoot / kNewtonsPerKip,              kOther, {L"kip.s2/ft"}},
    {L"lbf.s²/in", kMetresPerInch / kNewtonsPerPoundForce,       kOther, {L"lbf.s2/in"}},
    {L"lbf.s²/ft", kMetresPerFoot / kNewtonsPerPoundForce,       kOther, {L"lbf.s2/ft"}},
    {L"kip",       1 / (1000 * kKilogramsPerPound),              kOther},
};

// For TIME only. This table has milliseconds and no years, and `kLongTime` the reverse, so a
// position does not carry over from one to the other: minutes are at 2 here and at 1 there.
constexpr CatalogueUnit kShortTime[] = {
    {L"s",         1,                                            kMetric},
    {L"ms",        1000,                                         kMetric},
    {L"min",       1 / kMinute,                                  kMetric},
    {L"h",         1 / kHour,                                    kMetric, {L"hour"}},
    {L"day",       1 / kDay,                                     kMetric, {L"d"}},
};

constexpr CatalogueUnit kLongTime[] = {
    {L"s",         1,                                            kMetric},
    {L"min",       1 / kMinute,                                  kMetric},
    {L"h",         1 / kHour,                                    kMetric, {L"hour"}},
    {L"day",       1 / kDay,                                     kMetric, {L"d"}},
    {L"year",      1 / kYear,                                    kMetric, {L"y"}},
};

// The factors convert temperature differences, as there is no offset. A rise of 10 °C becomes 18
// °F, but a reading of 10 °C is 50 °F, which no factor alone can give.
constexpr CatalogueUnit kTemperature[] = {
    {L"°C",        1,                                            kMetric, {L"degC", L"C"}},
    {L"K",         1,                                            kMetric, {L"degK", L"°K"}},
    {L"°F",        1.8,                                          kOther, {L"degF", L"F"}},
};

// One `psi` is a pound-force on a square inch, 4.44822 / 0.0254² or about 6894.8 Pa, hence the
// area on top in the factor. Some rows are equal in size, such as `MPa` and `N/mm²` or `ksi` and
// `kip/in²`, so a factor does not identify its label.
constexpr CatalogueUnit kStress[] = {
    {L"Pa",        1,                                            kMetric},
    {L"kPa",       1e-3,                                         kMetric},
    {L"MPa",       1e-6,                                         kMetric},
    {L"GPa",       1e-9,                                         kMetric},
    {L"N/m²",      1,                                            kMetric, {L"N/m2"}},
    {L"N/mm²",     1e-6,                                         kMetric, {L"N/mm2"}},
    {L"kip/in²",   kMetresPerInch * kMetresPerInch / kNewtonsPerKip, kOther, {L"kip/in2"}},
    {L"psi",       kMetresPerInch * kMetresPerInch / kNewtonsPerPoundForce, kOther},
    {L"psf",       kMetresPerFoot * kMetresPerFoot / kNewtonsPerPoundForce, kOther},
    {L"ksi",       kMetresPerInch * kMetresPerInch / kNewtonsPerKip, kOther},
};

// 1 m/s² is about 0.102 `g`, 10.2 `%g` or 102 `milli-g`.
constexpr CatalogueUnit kAcceleration[] = {
    {L"m/s²",      1,                                            kMetric, {L"m/s2"}},
    {L"cm/s²",     100,                                          kMetric, {L"cm/s2"}},
    {L"mm/s²",     1000,                                         kMetric, {L"mm/s2"}},
    {L"ft/s²",     kFeetPerMetre,                                kOther, {L"ft/s2"}},
    {L"in/s²",     kInchesPerMetre,                              kOther, {L"in/s2"}},
    {L"g",         1 / kGravity,                                 kOther},
    {L"%g",        100 / kGravity,                               kOther},
    {L"milli-g",   1000 / kGravity,                              kOther},
    {L"Gal",       100,                                          kOther},
};

// A joule is a newton metre, so one `in.lbf` is 4.44822 * 0.0254, about 0.113 J, and its factor is
// the reciprocal, about 8.85.
constexpr CatalogueUnit kEnergy[] = {
    {L"J",         1,                                            kMetric},
    {L"kJ",        1e-3,                                         kMetric},
    {L"MJ",        1e-6,                                         kMetric},
    {L"GJ",        1e-9,                                         kMetric},
    {L"kWh",       1 / kJoulesPerKilowattHour,                   kOther},
    {L"in.lbf",    1 / (kNewtonsPerPoundForce * kMetresPerInch), kOther},
    {L"ft.lbf",    1 / (kNewtonsPerPoundForce * kMetresPerFoot), kOther},
    {L"cal",       0.238845896627,                               kOther},
    {L"Btu",       1 / kJoulesPerBtu,                            kOther},
};

constexpr CatalogueUnit kVelocity[] = {
    {L"m/s",       1,                                            kOther},
    {L"cm/s",      100,                                          kOther},
    {L"mm/s",      1000,                                         kOther},
    {L"ft/s",      kFeetPerMetre,                                kOther},
    {L"in/s",      kInchesPerMetre,                              kOther},
    {L"km/h",      3.6,                                          kOther, {L"kph"}},
    {L"mph",       kHour / kMetresPerMile,                       kOther},
};

// A right angle, pi / 2 in SI units, shows as 90 in degrees and as 100 in gons.
constexpr CatalogueUnit kAngle[] = {
    {L"rad",       1,                                            kOther, {L"", L"Radian"}},
    {L"°",         kDegreesPerRadian,                            kOther, {L"deg", L"degree"}},
    {L"ᶢ",         kGonsPerRadian,                               kOther, {L"gon", L"grad"}},
};

// A strain of 0.002 shows as 0.2 with `%ε` or `%`, as 2 with `mε` or `‰`, and as 2000 with `με`.
// The spelling "m" means thousandths here but metres in `kLength`.
constexpr CatalogueUnit kStrain[] = {
    {L"ε",         1,                                            kOther, {L"", L"-", L"none"}},
    {L"%ε",        100,                                          kOther},
    {L"mε",        1000,                                         kOther, {L"milli", L"m"}},
    {L"με",        1e6,                                          kOther, {L"micro", L"μ"}},
    {L"%",         100,                                          kOther},
    {L"‰",         1000,                                         kOther},
};

// The order is that of the `Dimension` values from 1 on. Leaving out an entry would still compile:
// the dimensions after it would get their neighbour's units, and the last one an empty span.
constexpr std::span<const CatalogueUnit> kCatalogues[kNumBaseDimensions] = {
    kForce,         // FORCE
    kLength,        // LENGTH
    kMass,          // MASS
    kShortTime,     // TIME
    kTemperature,   // TEMPERATURE
    kLength,        // DISP
    kStress,        // STRESS
    kAcceleration,  // ACCEL
    kLength,        // PROP_LEN
    kEnergy,        // ENERGY
    kVelocity,      // VEL
    kAngle,         // ANGLE
    kStrain,        // STRAIN
    kLongTime,      // TIME_MED
    kLongTime,      // TIME_LONG
};
// clang-format on

}  // namespace

std::span<const CatalogueUnit> CatalogueOf(Dimension dimension) {
    if (!IsBaseDimension(dimension)) return {};
    // FORCE is 1 and reads entry 0. The range check has to come first, because other numbers would
    // index outside the array. The span refers to constant tables, so it stays valid for the whole
    // run.
    return kCatalogues[static_cast<int>(dimension) - 1];
}

}  // namespace Korva::Data
