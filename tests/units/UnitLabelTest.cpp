/*
 * Checks the labels that a unit set composes for derived dimensions, and the expansion of unit
 * tags inside longer texts. A test picks a preset, may then replace single base units, and
 * compares the label built from them. The order matters, because a preset overwrites the units of
 * force, length and mass chosen before it. UnitText relies on the same labels, so a change in how
 * they are composed shows up in both groups of tests.
 */
#include <array>

#include "kvutil/units/UnitText.h"
#include "tests/support/TestSupport.h"

namespace Korva::Data {
namespace {

using enum Dimension;

CUnit KilonewtonMetre() {
    CUnit units;
    units.SetUnitkNm();
    return units;
}

// Labels are put together from the base units of the preset, which holds more than one unit of
// length. That is why areas per length mix two of them, as in mm²/m, and why a second moment of
// area is in cm⁴ while EI is in kNm².
TEST(UnitLabel, MetricAndImperial) {
    // clang-format off
    const std::tuple<Dimension, CString, CString> cases[] = {
        {FORCE,               L"kN",      L"kip"},
        {MOMENT,              L"kNm",     L"kip-ft"},
        {PRESSURE,            L"kN/m²",   L"kip/ft²"},
        {FORCE_PER_LENGTH,    L"kN/m",    L"kip/ft"},
        {MOMENT_PER_LENGTH,   L"kNm/m",   L"kip-ft/ft"},
        {MOMENT_PER_ROTATION, L"kNm/rad", L"kip-ft/rad"},
        {EI,                  L"kNm²",    L"kip-ft²"},
        {SECOND_MOMENT_AREA,  L"cm⁴",     L"in⁴"},
        {CS_AREA_PER_LENGTH,  L"mm²/m",   L"in²/ft"},
        {CURV,                L"rad/mm",  L"rad/in"},
        {DENSITY,             L"t/m³",    L"lb/ft³"},
        {WEIGHT_DENSITY,      L"kN/m³",   L"kip/ft³"},
        {INERTIA,             L"tm²",     L"lb-ft²"},
        {ANG_VELOCITY,        L"rad/s",   L"rad/s"},
        {INV_VEL,             L"s/m",     L"s/ft"},
        {FREQUENCY,           L"Hz",      L"Hz"},
        {THERMAL_EXP,         L"/°C",     L"/°F"},
        {DAMPING,             L"kNs/m",   L"kip-s/ft"},
        {ANG_DAMPING,         L"kNm-s/rad", L"kip-ft-s/rad"},
        {COMPLIANCE,          L"m²/kN",   L"ft²/kip"},
        {ENERGY_DENSITY,      L"MJ/m³",   L"ft.lbf/ft³"},
        {I_PER_LENGTH,        L"cm⁴/m",   L"in⁴/ft"},
        {PER_LENGTH,          L"/m",      L"/ft"},
        {TEMPERATURE_GRAD,    L"°C/m",    L"°F/ft"},
        {IMPULSE_PER_AREA,    L"kNs/m²",  L"kip-s/ft²"},
        {IMPULSE_PER_LENGTH,  L"kNs/m",   L"kip-s/ft"},
        {VOLUME_PER_AREA,     L"cm³/m²",  L"in³/ft²"},
        {VOLUME_PER_LENGTH,   L"cm³/m",   L"in³/ft"},
        {ROTATION,            L"rad",     L"rad"},
        {DEGREE,              L"°",       L"°"},
        {PERCENT,             L"%",       L"%"},
        {STRN,                L"",        L""},
        {NONE,                L"",        L""},
    };
    // clang-format on
    CUnit kipFoot;
    kipFoot.SetUnitKipft();
    for (const auto& [dimension, metric, imperial] : cases) {
        EXPECT_EQ(KilonewtonMetre().Label(dimension, false, false), metric);
        EXPECT_EQ(kipFoot.Label(dimension, false, false), imperial);
        // Brackets go only around a label that has text: a dimension without a unit gives an empty
        // string, not an empty pair of brackets.
        EXPECT_EQ(kipFoot.Label(dimension, true, false),
                  imperial.IsEmpty() ? L"" : L'[' + imperial + L']');
    }
}

// Covers each preset with the same seven dimensions. Metric symbols are run together where that
// stays readable, as in kNs, while kip and lb are joined to the next unit by a hyphen.
TEST(UnitLabel, ForceTimesTimeInEveryUnitSystem) {
    // A force in kN times a time in ms is "kN-ms": "kNms" reads as kN·m·s, a thousand times more.
    using Preset = void (CUnit::*)();
    // clang-format off
    const std::tuple<Preset, std::array<const wchar_t*, 7>> systems[] = {
        // IMPULSE   DAMPING      IMPULSE_PER_AREA IMPULSE_PER_LENGTH ANG_DAMPING   MOMENTUM   ANG_MOMENTUM
        {&CUnit::SetUnitSi,
         {L"Ns",     L"Ns/m",     L"Ns/m²",     L"Ns/m",      L"Nm-s/rad",     L"kgm/s",   L"kgm²/s"}},
        {&CUnit::SetUnitkNm,
         {L"kNs",    L"kNs/m",    L"kNs/m²",    L"kNs/m",     L"kNm-s/rad",    L"tm/s",    L"tm²/s"}},
        {&CUnit::SetUnitkNm_ms,
         {L"kN-ms",  L"kN-ms/m",  L"kN-ms/m²",  L"kN-ms/m",   L"kNm-ms/rad",   L"kgm/ms",  L"kgm²/ms"}},
        {&CUnit::SetUnitKipft,
         {L"kip-s",  L"kip-s/ft", L"kip-s/ft²", L"kip-s/ft",  L"kip-ft-s/rad", L"lb-ft/s", L"lb-ft²/s"}},
        {&CUnit::SetUnitKipin,
         {L"kip-s",  L"kip-s/in", L"kip-s/in²", L"kip-s/in",  L"kip-in-s/rad", L"lb-in/s", L"lb-in²/s"}},
    };
    // clang-format on
    constexpr Dimension kDimensions[] = {
        IMPULSE,     DAMPING,  IMPULSE_PER_AREA, IMPULSE_PER_LENGTH,
        ANG_DAMPING, MOMENTUM, ANG_MOMENTUM};
    for (const auto& [preset, labels] : systems) {
        CUnit units;
        (units.*preset)();
        // Labels and dimensions are matched by position alone, so a column added to or moved in
        // the table needs the same change in kDimensions.
        for (std::size_t i = 0; i < labels.size(); ++i) {
            EXPECT_EQ(units.Label(kDimensions[i]), labels[i])
                << testing::PrintToString(units.BuildUnitString());
        }
    }
}

// The separator depends on the units that meet: t and mm are simply joined, t and ft need a
// hyphen, and a mass that itself contains a division is put in parentheses before anything is
// multiplied onto it.
TEST(UnitLabel, UnitsInAProductStayApart) {
    // "tft²" reads as tf·t², and "kip.s²/in-in²" as kip·s²/in³.
    const std::tuple<void (CUnit::*)(), Dimension, const wchar_t*, Dimension, const wchar_t*,
                     CString>
        cases[] = {
            {&CUnit::SetUnitkNm, LENGTH, L"ft", MASS, L"t", L"t-ft²"},
            {&CUnit::SetUnitkNm, LENGTH, L"ft", MASS, L"lb", L"lb-ft²"},
            {&CUnit::SetUnitkNm, LENGTH, L"mm", MASS, L"t", L"tmm²"},
            {&CUnit::SetUnitKipin, LENGTH, L"in", MASS, L"kip.s²/in", L"(kip.s²/in)-in²"},
            {&CUnit::SetUnitkNm, LENGTH, L"in", MASS, L"lbf.s²/in", L"(lbf.s²/in)-in²"},
        };
    for (const auto& [preset, lengthBase, length, massBase, mass, inertia] : cases) {
        CUnit units;
        (units.*preset)();
        // A refused label would leave the preset's unit in place and the comparison below would
        // test the wrong product, so the test stops here instead.
        ASSERT_TRUE(units.SetCurSel(lengthBase, length));
        ASSERT_TRUE(units.SetCurSel(massBase, mass));
        EXPECT_EQ(units.Label(INERTIA), inertia);
    }

    CUnit units;
    units.SetUnitKipin();
    ASSERT_TRUE(units.SetCurSel(MASS, L"kip.s²/in"));
    EXPECT_EQ(units.Label(MASS), L"kip.s²/in");
    // Only a division follows the mass here, which reads correctly from left to right without
    // parentheses. The momentum below multiplies by a length and needs them.
    EXPECT_EQ(units.Label(DENSITY), L"kip.s²/in/in³");
    EXPECT_EQ(units.Label(MOMENTUM), L"(kip.s²/in)-in/s");

    // Choosing the preset again also replaces the mass unit picked above, so only the length
    // differs from plain kNm in the checks that follow.
    units.SetUnitkNm();
    ASSERT_TRUE(units.SetCurSel(LENGTH, L"ft"));
    EXPECT_EQ(units.Label(MOMENT), L"kN-ft");
    EXPECT_EQ(units.Label(EI), L"kN-ft²");
}

TEST(UnitLabel, Html) {
    CUnit units = KilonewtonMetre();
    EXPECT_EQ(units.Label(PRESSURE, true, true), L"[kN/m<sup>2</sup>]");
    // STRESS is a base unit whose label is stored whole, so its ² stays a character even in HTML,
    // unlike the exponent composed for PRESSURE.
    EXPECT_EQ(units.Label(STRESS, false, true), L"N/mm²");
    units.SetUnitString(STRAIN, L"micro");
    // The HTML form swaps this stored label for a symbol; the plain form returns it as it was set.
    EXPECT_EQ(units.Label(STRAIN, false, true), L"με");
    EXPECT_EQ(units.Label(STRAIN, false, false), L"micro");
}

// The label is chosen by the number of time units in a second: 1000 for ms gives kHz and 1 gives
// Hz. The last step sets only the factor, after min was selected, and that is enough to change the
// label.
TEST(UnitLabel, FrequencyFollowsTheFactorOfTime) {
    CUnit units;
    units.SetCurSel(TIME, L"ms");
    EXPECT_EQ(units.Label(FREQUENCY), L"kHz");
    units.SetCurSel(TIME, L"min");
    EXPECT_EQ(units.Label(FREQUENCY), L"/min");
    units.SetUnitFactor(TIME, 1);
    EXPECT_EQ(units.Label(FREQUENCY), L"Hz");
}

// A hyphen standing for no unit disappears from a plain label but is kept inside brackets, whereas
// a blank is dropped in both the bracketed form and its brackets.
TEST(UnitLabel, PlaceholdersForNoUnitAreDropped) {
    CUnit units;
    units.SetUnitString(STRAIN, L"-");
    EXPECT_EQ(units.Label(STRAIN, false), L"");
    EXPECT_EQ(units.Label(STRAIN, true), L"[-]");
    units.SetUnitString(STRAIN, L" ");
    EXPECT_EQ(units.Label(STRAIN, true), L"");
}

// Tags may be a dimension's name or a short form in lower case. A closed tag that means nothing
// here is removed, but an opening bracket that meets another one, or is never closed, stays as
// text. A backslash keeps the bracket after it literal and is itself removed.
TEST(UnitText, ExpandsTags) {
    const CUnit units = KilonewtonMetre();
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"M <MOMENT>, <unit_ei>.", L"M [kNm], [kNm<sup>2</sup>]."},
        {L"<len><temp>", L"[m][°C]"},
        {L"a<nonsense><label><>b", L"ab"},
        {L"<a<FORCE> x<y", L"<a[kN] x<y"},
        {LR"(\<FORCE> \<<FORCE> \<\<)", L"<FORCE> <<FORCE> <<"},
    };
    for (const auto& [text, expanded] : cases) {
        EXPECT_EQ(UnitText(&units, text, true, true), expanded);
        // Without units the text comes back unchanged, with its tags and backslashes still in it.
        EXPECT_EQ(UnitText(nullptr, text, true, true), text);
    }
}

// With a quantity given, the label tag becomes its name, and the unit and NULL tags both become
// its unit; a named dimension such as MASS still gets its own. For NONE the first three are empty,
// which leaves just the three spaces between the tags.
TEST(UnitText, AboutOneQuantity) {
    const CUnit units = KilonewtonMetre();
    const CString text = L"<label> <unit> <NULL> <MASS>";
    EXPECT_EQ(UnitText(PRESSURE, &units, text, false, false), L"Pressure kN/m² kN/m² t");
    EXPECT_EQ(UnitText(NONE, &units, text, false, false), L"   t");
    EXPECT_EQ(UnitText(PRESSURE, nullptr, text, false, false), text);
}

}  // namespace
}  // namespace Korva::Data
