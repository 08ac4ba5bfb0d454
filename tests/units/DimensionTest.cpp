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
        exponents.fill(9);
        UnitFactor(dimension, exponents.data());
        return exponents;
    };
    EXPECT_EQ(exponentsOf(ANG_MOMENTUM), (Exponents{0, 0, 2, 1, -1}));
    EXPECT_EQ(exponentsOf(CS_AREA_PER_LENGTH), (Exponents{0, 0, -1, 0, 0, 0, 2}));
    EXPECT_EQ(exponentsOf(CS_AREA_PER_LENGTH_IO), (Exponents{0, 0, 1}));
    for (const Dimension plain : {UNDEF, NONE, ROTATION, Dimension{114}, Dimension{INT_MAX}}) {
        EXPECT_EQ(exponentsOf(plain), Exponents{});
    }
}

TEST(Dimension, StoredFormsReadBack) {
    int named = 0;
    for (const int offset : {0, 999900}) {
        for (int number = offset; number < offset + 300; ++number) {
            const CString text = CUnit::DimensionString(Dimension{number});
            if (text == L"UNDEF") continue;
            EXPECT_EQ(CUnit::DimensionID(text), Dimension{number});
            ++named;
        }
    }
    EXPECT_EQ(named, 73);
    EXPECT_EQ(CUnit::DimensionString(NONE), L"NULL");
    EXPECT_EQ(CUnit::DimensionString(FIRST_MOMENT_AREA_IO), L"1ST_MOMENT_AREA_IO");
    EXPECT_EQ(CUnit::DimensionString(ENERGY_PER_MASS), L"UNDEF");
}

TEST(Dimension, NamesAreReadLoosely) {
    EXPECT_EQ(CUnit::DimensionID(L"unit_moment"), MOMENT);
    EXPECT_EQ(CUnit::DimensionID(L"Temp_Gradient"), TEMPERATURE_GRAD);
    for (const wchar_t* text : {L"", L" FORCE", L"UNIT_UNIT_FORCE", L"ENERGY_PER_MASS", L"NONE"}) {
        EXPECT_EQ(CUnit::DimensionID(text), UNDEF) << text;
    }
}

TEST(Dimension, DisplayNames) {
    EXPECT_EQ(CUnit::DimensionLabel(FORCE_PER_LENGTH, false), L"Force/Length");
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
    for (const auto& [number, dimension] : cases) {
        EXPECT_EQ(CUnit::MapDimension(number), dimension) << number;
    }
}

TEST(Dimension, PairsPackIntoAKey) {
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
        for (int index = -1; index <= count; ++index) {
            const CString label = catalogue.String(base, index);
            const double factor = catalogue.Factor(base, index);
            if (index < 0 || index == count) {
                EXPECT_EQ(label, L"");
                EXPECT_EQ(factor, 0);
            } else {
                EXPECT_EQ(catalogue.Factor(base, label), factor);
                ++total;
            }
        }
    }
    EXPECT_EQ(total, 95);
}

TEST(BaseUnits, FactorsAgreeWithTheDefinitionsOfTheUnits) {
    constexpr double kInch = 0.0254, kFoot = 12 * kInch, kPound = 0.45359237, kG = 9.80665;
    constexpr double kLbf = kPound * kG;
    const std::tuple<Dimension, const wchar_t*, double> sizesInSi[] = {
        {FORCE, L"kip", 1000 * kLbf},
        {FORCE, L"tf", 1000 * kG},
        {DISP, L"ft", kFoot},
        {MASS, L"ton", 2240 * kPound},
        {MASS, L"kip", 1000 * kPound},
        {MASS, L"lbf.s2/ft", kLbf / kFoot},
        {STRESS, L"psi", kLbf / kInch / kInch},
        {STRESS, L"psf", kLbf / kFoot / kFoot},
        {ACCEL, L"%g", kG / 100},
        {ENERGY, L"in.lbf", kInch * kLbf},
        {ENERGY, L"kWh", 3.6e6},
        {VEL, L"mph", 5280 * kFoot / 3600},
        {TIME_LONG, L"y", 365.25 * 86400},
        {TEMPERATURE, L"degF", 5.0 / 9},
        {STRAIN, L"micro", 1e-6},
        {STRAIN, L"", 1}};
    for (const auto& [base, label, size] : sizesInSi) {
        EXPECT_NEAR(CBaseUnits().Factor(base, label) * size, 1, 2e-6) << label;
    }
    EXPECT_EQ(CBaseUnits().Factor(MASS, L"slug"), 0.068540095);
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
    for (const auto& [dimension, label, loosely, strictly] : cases) {
        EXPECT_EQ(CBaseUnits().ValidString(dimension, label, false), loosely) << label;
        EXPECT_EQ(CBaseUnits().ValidString(dimension, label, true), strictly) << label;
    }
}

}  // namespace
}  // namespace Korva::Data
