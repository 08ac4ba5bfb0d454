/*
 * Checks the text that CDesFormat writes for engineering quantities, the arithmetic of CDimDouble
 * and the imperial conversions of ImpConv. Values go in as SI and come out scaled to the unit set,
 * with the unit's label joined on. The conversions are compared both with exact figures and with
 * the catalogue in CUnit, so the two sources cannot drift apart.
 */
#include <cmath>

#include "kvutil/units/DesFormat.h"
#include "kvutil/units/ImpConv.h"
#include "tests/support/TestSupport.h"

namespace Korva::Util {
namespace {

TEST(DesFormat, EachQuantityHasItsOwnUnit) {
    Data::CUnit units;
    units.SetUnitkNm();
    const CDesFormat format(units);
    EXPECT_EQ(format.Moment(2500), L"2.500kNm");
    EXPECT_EQ(format.Force(CDimDouble(2500, {})), L"2.500kN");
    EXPECT_EQ(format.Length(2.5), L"2.500m");
    // The same 2.5 m goes to millimetres here, and four figures leave the point at the end with
    // nothing after it.
    EXPECT_EQ(format.LengthSmall(2.5), L"2500.mm");
    EXPECT_EQ(format.AreaCS(1e-4), L"1.000cm²");
    EXPECT_EQ(format.LCubed(1e-4), L"100.0cm³");
    EXPECT_EQ(format.LFourth(1e-4), L"10000.cm⁴");
    // 1e-4 m⁶ is 1e-4 × 1e12 = 1e8 cm⁶, too large for plain digits, so an exponent in steps of
    // three is used.
    EXPECT_EQ(format.LSixth(1e-4), L"100.0E+6cm⁶");
    EXPECT_EQ(format.Stress(355e6), L"355.0N/mm²");
    EXPECT_EQ(format.ForcePerLength(-INFINITY), L"-InfinitykN/m");
    EXPECT_EQ(format.AreaCSPerLength(1e-4), L"100.0mm²/m");

    EXPECT_EQ(format.GetPalette(), L"NONE");
    EXPECT_TRUE(format != CDesFormat());
}

TEST(DesFormat, PlainNumbersAndUtilisations) {
    const std::tuple<double, const wchar_t*, const wchar_t*> cases[] = {
        {0.85, L"0.85", L"<b>0.8500</b>"},
        {0.000012, L"12.0E-6", L"<b>12.00E-6</b>"},
        {1e-11, L"0.0", L"<b>0.0</b>"},
        {0.99996, L"1.0", L"<b>1.000</b>"},
        {1, L"1.0", L"<red><b>1.000</b>(!)</red>"},
        {NAN, L"NaN", L"<b>NaN</b>"},
        {INFINITY, L"Infinity", L"<red>Infinity(!)</red>"},
        {-INFINITY, L"-Infinity", L"<red><b>-Infinity</b>(!)</red>"},
    };
    // The limit is tested on the value and not on its text: 0.99996 is written as 1.000 without a
    // warning, while exactly 1 is already marked red. NaN is never marked. Plain numbers lose
    // their trailing zeros but keep one place, so 1.000 becomes 1.0.
    for (const auto& [value, plain, utilisation] : cases) {
        EXPECT_EQ(CDesFormat().NoDim(value), plain);
        EXPECT_EQ(CDesFormat().Util(value), utilisation);
    }
}

TEST(DimDouble, BehavesAsItsDouble) {
    const auto formula = [](auto x, auto y) {
        using std::abs, std::pow, std::sqrt;
        // Mixes whole numbers, doubles and the type under test on either side of the operators.
        // With x = 1.5 and y = 4, x - y is -2.5, so the later sqrt needs its abs.
        auto z = (2 - x) / (y + 3) * (5 / y) - -x;
        z *= pow(x, 3) + pow(y, x) + pow(y, 0.5);
        z /= sqrt(abs(x - y));
        z -= 1.5;
        double sum = 10;
        sum -= z;
        return sum /= y;
    };
    // Exact equality is meant: both runs must do the same operations in the same order.
    EXPECT_EQ(formula(CDimDouble(1.5, {}), CDimDouble(4, {})), formula(1.5, 4.0));

    const CDimDouble nan = sqrt(CDimDouble(-1, {}));
    // Comparisons with NaN are false apart from !=, and the wrapper must keep that.
    EXPECT_FALSE(_finite(nan) || nan == nan || nan <= 0 || nan >= CDimDouble());
    EXPECT_TRUE(nan != 0 && CDimDouble() < 1);
}

TEST(ImpConv, AgreesWithTheExactDefinitionsAndKeepsItsOrderOfWorking) {
    // From 1 lbf = 4.4482216152605 N and 1 in = 0.0254 m, worked in exact fractions.
    EXPECT_DOUBLE_EQ(ImpConv::kip_to_N(2), 8896.443230521);
    EXPECT_DOUBLE_EQ(ImpConv::Nm_to_kip_in(112.9848290276167), 1);
    EXPECT_DOUBLE_EQ(ImpConv::ksi_to_Pa(1), 6894757.293168361);
    EXPECT_DOUBLE_EQ(ImpConv::Pa_to_ksi(1e6), 0.14503773773020921);

    // The unit catalogue's kip is the same.
    Data::CUnit kips;
    kips.SetUnitKipin();
    EXPECT_DOUBLE_EQ(ImpConv::N_to_kip(1e4), 1e4 * kips.Conversion(Dimension::FORCE));
    EXPECT_DOUBLE_EQ(ImpConv::Nm_to_kip_in(1e4), 1e4 * kips.Conversion(Dimension::MOMENT));
    EXPECT_DOUBLE_EQ(ImpConv::Pa_to_ksi(1e6), 1e6 * kips.Conversion(Dimension::STRESS));

    constexpr double kInch = 0.0254;
    // Compared bit for bit, so the factors must be applied one at a time from the left;
    // multiplying by a ready-made fourth power could round differently.
    EXPECT_EQ(ImpConv::in4_to_m4(3), 3 * kInch * kInch * kInch * kInch);
    EXPECT_EQ(ImpConv::m6_to_in6(3), 3 / kInch / kInch / kInch / kInch / kInch / kInch);
}

}  // namespace
}  // namespace Korva::Util
