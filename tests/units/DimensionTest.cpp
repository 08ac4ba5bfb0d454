/*
 * Checks how dimensions break down into base units, how they are named, stored and packed, and
 * which unit labels and factors the base catalogue holds. UnitFactor gives the exponents of the
 * bases, CUnit turns dimensions into text and back, and CBaseUnits supplies labels and factors by
 * index or by label. UNDEF is the common answer for a name or number that is not recognised, and a
 * factor of 0 the answer for an unknown label.
 */
#include <array>
#include <climits>

#include "kvutil/units/BaseUnits.h"
#include "kvutil/units/Unit.h"
#include "tests/support/TestSupport.h"

namespace Korva::Data {
namespace {

using enum Dimension;

TEST(Dimension, IsAProductOfBases) {
    using Exponents = std::array<int, 16>;
    const auto exponentsOf = [](Dimension dimension) {
        Exponents exponents;
        // Filled with a value that none of the expected results contains, so an entry that
        // UnitFactor leaves unwritten shows up as 9.
        exponents.fill(9);
        UnitFactor(dimension, exponents.data());
        return exponents;
    };
    // Angular momentum is kg·m²/s, which gives length 2, mass 1 and time -1 at indexes 2, 3 and 4.
    // The entries not listed are zero.
    EXPECT_EQ(exponentsOf(ANG_MOMENTUM), (Exponents{0, 0, 2, 1, -1}));
    // The length of a member and the lengths within its cross-section are separate bases, at
    // indexes 2 and 6. They do not cancel here, although the _IO form below comes down to a single
    // plain length.
    EXPECT_EQ(exponentsOf(CS_AREA_PER_LENGTH), (Exponents{0, 0, -1, 0, 0, 0, 2}));
    EXPECT_EQ(exponentsOf(CS_AREA_PER_LENGTH_IO), (Exponents{0, 0, 1}));
    // Numbers that name no dimension must give all zeros too, even INT_MAX, and not read outside a
    // table.
    for (const Dimension plain : {UNDEF, NONE, ROTATION, Dimension{114}, Dimension{INT_MAX}}) {
        EXPECT_EQ(exponentsOf(plain), Exponents{});
    }
}

TEST(Dimension, StoredFormsReadBack) {
    int named = 0;
    // Two blocks are scanned, 0 to 299 and 999900 to 1000199, because the _IO dimensions are
    // numbered around a million.
    for (const int offset : {0, 999900}) {
        for (int number = offset; number < offset + 300; ++number) {
            const CString text = CUnit::DimensionString(Dimension{number});
            // Numbers without a stored name are skipped here, so the count after the loops is what
            // notices a name that has gone missing.
            if (text == L"UNDEF") continue;
            EXPECT_EQ(CUnit::DimensionID(text), Dimension{number});
            ++named;
        }
    }
    EXPECT_EQ(named, 73);
    EXPECT_EQ(CUnit::DimensionString(NONE), L"NULL");
    EXPECT_EQ(CUnit::DimensionString(FIRST_MOMENT_AREA_IO), L"1ST_MOMENT_AREA_IO");
    // A dimension can exist in the enum and still have no stored name, in which case it does not
    // survive being written and read back.
    EXPECT_EQ(CUnit::DimensionString(ENERGY_PER_MASS), L"UNDEF");
}

TEST(Dimension, NamesAreReadLoosely) {
    EXPECT_EQ(CUnit::DimensionID(L"unit_moment"), MOMENT);
    EXPECT_EQ(CUnit::DimensionID(L"Temp_Gradient"), TEMPERATURE_GRAD);
    // Case is ignored and one UNIT_ prefix is accepted, but neither a second prefix nor a leading
    // space. L"NONE" fails because NONE is stored as L"NULL".
    for (const wchar_t* text : {L"", L" FORCE", L"UNIT_UNIT_FORCE", L"ENERGY_PER_MASS", L"NONE"}) {
        EXPECT_EQ(CUnit::DimensionID(text), UNDEF) << text;
    }
}

TEST(Dimension, DisplayNames) {
    EXPECT_EQ(CUnit::DimensionLabel(FORCE_PER_LENGTH, false), L"Force/Length");
    // With true, NONE gets a visible placeholder; with false its label is empty, as the loop below
    // shows.
    EXPECT_EQ(CUnit::DimensionLabel(NONE, true), L"<null>");
    for (const Dimension nameless : {NONE, UNDEF, ENERGY_PER_AREA, I_PER_LENGTH, WARP_CONST_IO}) {
        EXPECT_EQ(CUnit::DimensionLabel(nameless, false), L"");
    }
}

TEST(Dimension, OlderNumbering) {
    const std::pair<int, Dimension> cases[] = {
        {0, NONE},   {10, ENERGY},   {11, WORK},       {14, UNDEF},           {18, STRAIN},
        {42, VEL},   {36, PER_MASS}, {48, UNDEF},      {85, ENERGY_PER_AREA}, {102, PERCENT},
        {-5, UNDEF}, {112, UNDEF},   {1000021, UNDEF}, {1000030, CURV_IO}};
    // An older number is looked up and not cast: gaps such as 14 and 48, negative numbers and
    // those past the end all give UNDEF.
    for (const auto& [number, dimension] : cases) {
        EXPECT_EQ(CUnit::MapDimension(number), dimension) << number;
    }
}

TEST(Dimension, PairsPackIntoAKey) {
    // The second dimension goes into the high 16 bits and the first into the low 16. FORCE is 1
    // and MOMENT is 0x70, hence 0x00010070. UNDEF fills its half with FFFF and must not spill into
    // the other.
    EXPECT_EQ(UnitTable(MOMENT, FORCE), 0x00010070U);
    EXPECT_EQ(UnitTable(std::pair(UNDEF, FORCE)), 0x0001FFFFU);
    EXPECT_EQ(UnitTable(0x00010070U), std::pair(MOMENT, FORCE));
}

TEST(BaseUnits, EveryLabelIsKnownWithItsFactor) {
    const CBaseUnits catalogue;
    int total = 0;
    for (int number = -1; number <= 16; ++number) {
        const Dimension base{number};
        const int count = catalogue.NumUnits(base);
        // Runs one step past either end, where the label must be empty and the factor 0. An empty
        // label alone does not mean the end, since STRAIN has a real unit with an empty label and
        // factor 1.
        for (int index = -1; index <= count; ++index) {
            const CString label = catalogue.String(base, index);
            const double factor = catalogue.Factor(base, index);
            if (index < 0 || index == count) {
                EXPECT_EQ(label, L"");
                EXPECT_EQ(factor, 0);
            } else {
                // Looking up by label must find the same factor as the index, so one label cannot
                // stand for two different factors within a base.
                EXPECT_EQ(catalogue.Factor(base, label), factor);
                ++total;
            }
        }
    }
    EXPECT_EQ(total, 95);
}

TEST(BaseUnits, FactorsAgreeWithTheDefinitionsOfTheUnits) {
    // Display units per SI unit, from 1 lbf = 4.4482216152605 N, 1 ft = 0.3048 m, 1 in = 0.0254 m,
    // 1 lb = 0.45359237 kg and g = 9.80665 m/s², worked in exact fractions.
    const std::tuple<Dimension, const wchar_t*, double> factors[] = {
        {FORCE, L"lbf", 0.22480894309971047},
        {FORCE, L"kip", 0.00022480894309971047},
        {FORCE, L"tf", 0.00010197162129779283},
        {LENGTH, L"ft", 3.2808398950131235},
        {PROP_LEN, L"in", 39.37007874015748},
        {MASS, L"lb", 2.2046226218487757},
        {MASS, L"ton", 0.0009842065276110606},
        {MASS, L"slug", 0.06852176585679176},
        {MASS, L"kip.s²/in", 5.7101471547326466e-06},
        {MASS, L"kip.s2/ft", 6.852176585679175e-05},
        {MASS, L"lbf.s²/in", 0.0057101471547326465},
        {MASS, L"lbf.s²/ft", 0.06852176585679176},
        {MASS, L"kip", 0.002204622621848776},
        {STRESS, L"kip/in²", 1.4503773773020921e-07},
        {STRESS, L"ksi", 1.4503773773020921e-07},
        {STRESS, L"psi", 0.0001450377377302092},
        {STRESS, L"psf", 0.020885434233150126},
        {ACCEL, L"ft/s²", 3.2808398950131235},
        {ACCEL, L"in/s2", 39.37007874015748},
        {ACCEL, L"%g", 10.197162129779283},
        {ENERGY, L"in.lbf", 8.850745791327185},
        {ENERGY, L"ft.lbf", 0.7375621492772654},
        {ENERGY, L"Btu", 0.0009478171203133172},
        {ENERGY, L"kWh", 2.7777777777777776e-07},
        {ENERGY, L"cal", 0.23884589662749595},
        {VEL, L"ft/s", 3.2808398950131235},
        {VEL, L"in/s", 39.37007874015748},
        {VEL, L"mph", 2.2369362920544025},
        {ANGLE, L"deg", 57.29577951308232},
        {ANGLE, L"gon", 63.66197723675813},
        {TIME_LONG, L"y", 3.168808781402895e-08},
        {TEMPERATURE, L"degF", 1.8},
        {STRAIN, L"micro", 1e6},
        {STRAIN, L"", 1},
    };
    constexpr double kAgreement = 1e-11;
    for (const auto& [base, label, exact] : factors) {
        // The quotient makes this a relative error, so a factor near 1e-7 is held as tightly as
        // one near 60.
        EXPECT_NEAR(CBaseUnits().Factor(base, label) / exact, 1, kAgreement)
            << testing::PrintToString(CString(label));
    }
    // Two labels for one unit must give the identical double, not just a close one.
    EXPECT_EQ(CBaseUnits().Factor(MASS, L"slug"), CBaseUnits().Factor(MASS, L"lbf.s²/ft"));
    // Labels are case-sensitive here, so L"kn" is unknown.
    EXPECT_EQ(CBaseUnits().Factor(FORCE, L"kn"), 0);
}

TEST(BaseUnits, ValidLabels) {
    const struct {
        Dimension dimension;
        const wchar_t* label;
        bool loosely, strictly;
    } cases[] = {
        {MASS, L"kip", true, true},     {TIME_LONG, L"d", true, true},
        {TIME, L"year", false, false},  {MOMENT, L"kN", false, false},
        {FORCE, L"dyne", true, false},  {ANGLE, L"", false, false},
        {MASS, L"g", false, false},     {ACCEL, L"g", true, true},
        {ANGLE, L"radian", true, true}, {ANGLE, L"Radian", true, false},
        {STRAIN, L" ", true, true},     {FORCE, L" ", false, false},
        {STRAIN, L"-", true, false},    {FORCE, L"-", true, false},
    };
    // A label is judged for its own dimension: L"g" is valid for ACCEL but not for MASS. The
    // strict form refuses spellings that the loose one lets through, such as L"Radian", L"dyne"
    // and L"-".
    for (const auto& [dimension, label, loosely, strictly] : cases) {
        EXPECT_EQ(CBaseUnits().ValidString(dimension, label, false), loosely) << label;
        EXPECT_EQ(CBaseUnits().ValidString(dimension, label, true), strictly) << label;
    }
}

}  // namespace
}  // namespace Korva::Data
