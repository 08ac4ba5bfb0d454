#include "kvutil/units/private/Catalogue.h"

namespace Korva::Data {
namespace {

constexpr bool kMetric = true;
constexpr bool kOther = false;

constexpr double kFeetPerMetre = 3.280839;
constexpr double kInchesPerMetre = 39.370079;
constexpr double kGravity = 9.80665;
constexpr double kMinute = 60;
constexpr double kHour = 3600;
constexpr double kDay = 86400;
constexpr double kYear = 365.25 * kDay;

// Stored files and reports rely on the order of the rows and on every digit of the factors, though
// some are not the best values known.
// clang-format off
constexpr CatalogueUnit kForce[] = {
    {L"N",         1,                  kMetric},
    {L"kN",        1e-3,               kMetric},
    {L"MN",        1e-6,               kMetric},
    {L"lbf",       0.224809,           kOther},
    {L"kip",       0.000224809,        kOther},
    {L"tf",        0.0001019716212978, kOther},
};

constexpr CatalogueUnit kLength[] = {
    {L"m",         1,                  kMetric},
    {L"cm",        100,                kMetric},
    {L"mm",        1000,               kMetric},
    {L"ft",        kFeetPerMetre,      kOther},
    {L"in",        kInchesPerMetre,    kOther},
};

constexpr CatalogueUnit kMass[] = {
    {L"kg",        1,                  kMetric},
    {L"t",         1e-3,               kMetric, {L"Tonne", L"tonne"}},
    {L"kt",        1e-6,               kMetric, {L"kTonne", L"ktonne"}},
    {L"g",         1000,               kMetric},
    {L"lb",        2.20462,            kOther},
    {L"Ton",       0.000984207,        kOther,  {L"ton"}},
    {L"slug",      0.068540095,        kOther},
    {L"kip.s²/in", 5.710043992e-6,     kOther,  {L"kip.s2/in"}},
    {L"kip.s²/ft", 6.852178101e-5,     kOther,  {L"kip.s2/ft"}},
    {L"lbf.s²/in", 0.005710043992,     kOther,  {L"lbf.s2/in"}},
    {L"lbf.s²/ft", 0.06852178101,      kOther,  {L"lbf.s2/ft"}},
    {L"kip",       0.00220462,         kOther},
};

constexpr CatalogueUnit kShortTime[] = {
    {L"s",         1,                  kMetric},
    {L"ms",        1000,               kMetric},
    {L"min",       1 / kMinute,        kMetric},
    {L"h",         1 / kHour,          kMetric, {L"hour"}},
    {L"day",       1 / kDay,           kMetric, {L"d"}},
};

constexpr CatalogueUnit kLongTime[] = {
    {L"s",         1,                  kMetric},
    {L"min",       1 / kMinute,        kMetric},
    {L"h",         1 / kHour,          kMetric, {L"hour"}},
    {L"day",       1 / kDay,           kMetric, {L"d"}},
    {L"year",      1 / kYear,          kMetric, {L"y"}},
};

constexpr CatalogueUnit kTemperature[] = {
    {L"°C",        1,                  kMetric, {L"degC", L"C"}},
    {L"K",         1,                  kMetric, {L"degK", L"°K"}},
    {L"°F",        1.8,                kOther,  {L"degF", L"F"}},
};

constexpr CatalogueUnit kStress[] = {
    {L"Pa",        1,                  kMetric},
    {L"kPa",       1e-3,               kMetric},
    {L"MPa",       1e-6,               kMetric},
    {L"GPa",       1e-9,               kMetric},
    {L"N/m²",      1,                  kMetric, {L"N/m2"}},
    {L"N/mm²",     1e-6,               kMetric, {L"N/mm2"}},
    {L"kip/in²",   1.450377e-7,        kOther,  {L"kip/in2"}},
    {L"psi",       0.0001450377,       kOther},
    {L"psf",       0.02088543,         kOther},
    {L"ksi",       1.450377e-7,        kOther},
};

constexpr CatalogueUnit kAcceleration[] = {
    {L"m/s²",      1,                  kMetric, {L"m/s2"}},
    {L"cm/s²",     100,                kMetric, {L"cm/s2"}},
    {L"mm/s²",     1000,               kMetric, {L"mm/s2"}},
    {L"ft/s²",     kFeetPerMetre,      kOther,  {L"ft/s2"}},
    {L"in/s²",     kInchesPerMetre,    kOther,  {L"in/s2"}},
    {L"g",         1 / kGravity,       kOther},
    {L"%g",        100 / kGravity,     kOther},
    {L"milli-g",   1000 / kGravity,    kOther},
    {L"Gal",       100,                kOther},
};

constexpr CatalogueUnit kEnergy[] = {
    {L"J",         1,                  kMetric},
    {L"kJ",        1e-3,               kMetric},
    {L"MJ",        1e-6,               kMetric},
    {L"GJ",        1e-9,               kMetric},
    {L"kWh",       2.77777778e-7,      kOther},
    {L"in.lbf",    8.850746106833,     kOther},
    {L"ft.lbf",    0.737562175569,     kOther},
    {L"cal",       0.238845896627,     kOther},
    {L"Btu",       0.000947817078,     kOther},
};

constexpr CatalogueUnit kVelocity[] = {
    {L"m/s",       1,                  kOther},
    {L"cm/s",      100,                kOther},
    {L"mm/s",      1000,               kOther},
    {L"ft/s",      kFeetPerMetre,      kOther},
    {L"in/s",      kInchesPerMetre,    kOther},
    {L"km/h",      3.6,                kOther,  {L"kph"}},
    {L"mph",       2.23693629,         kOther},
};

constexpr CatalogueUnit kAngle[] = {
    {L"rad",       1,                  kOther,  {L"", L"Radian"}},
    {L"°",         57.2957795,         kOther,  {L"deg", L"degree"}},
    {L"ᶢ",         63.6619772,         kOther,  {L"gon", L"grad"}},
};

constexpr CatalogueUnit kStrain[] = {
    {L"ε",         1,                  kOther,  {L"", L"-", L"none"}},
    {L"%ε",        100,                kOther},
    {L"mε",        1000,               kOther,  {L"milli", L"m"}},
    {L"με",        1e6,                kOther,  {L"micro", L"μ"}},
    {L"%",         100,                kOther},
    {L"‰",         1000,               kOther},
};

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
    return kCatalogues[static_cast<int>(dimension) - 1];
}

}  // namespace Korva::Data
