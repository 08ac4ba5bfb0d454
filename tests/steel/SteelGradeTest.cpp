#include "kvutil/steel/SteelGrade.h"
#include "tests/support/TestSupport.h"

namespace Korva::Steel {
namespace {

constexpr double kKsi =
    4.4482216152605e3 / (0.0254 * 0.0254) / 1e6;  // MPa: a kip over a square inch

CSteelGrade Named(const CString& name, double materialFactor = 1) {
    return {name, 3e8, 4.5e8, 1.9e11, materialFactor};
}

// Taken for an index, S235_EN would give S460.
static_assert(
    !std::is_constructible_v<CSteelGrade, CSteelGrade::SteelGrade, double, double, double, double>);

TEST(SteelGrade, StrengthsAtTheLimitsOfTheirBands) {
    struct Case {
        const wchar_t* name;
        double millimetres, design, tensile;
    };
    // clang-format off
    const Case cases[] = {
        {L"S275",               3,       275,       430},
        {L"S275",               16.0004, 275,       410},
        {L"S275",               16.001,  265,       410},
        {L"S275",               150,     225,       400},
        {L"S275",               250,     205,       380},
        {L"S275",               250.001, 0,         0},
        {L"S355 (EN)",          80,      335,       470},
        {L"S355 (EN)",          80.001,  0,         0},
        {L"Q345",               101,     0,         470},
        {L"ASTM A36",           999,     36 * kKsi, 58 * kKsi},
        {L"ASTM_A618II",        19.049,  50 * kKsi, 70 * kKsi},
        {L"ASTM_A618II",        19.051,  46 * kKsi, 67 * kKsi},
        {L"E 250(Fe 410 W)",    20,      250,       410},
        {L"E 250(Fe 410 W)",    20.001,  240,       410},
        {L"Fy 250",             10,      250,       0},
        {L"250(AS3678)",        7.999,   280,       410},
        {L"250(AS3678)",        8,       260,       410},
        {L"700Q(G40.21 Plate)", 66,      620,       760},
        {L"User Defined",       999,     300,       450},
        {L" S275",              10,      0,         0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << Platform::ToUtf8(c.name) << " at " << c.millimetres);
        const CSteelGrade grade = Named(c.name, 1.25);
        EXPECT_DOUBLE_EQ(grade.DesignStrength(c.millimetres / 1000), c.design * 1e6 / 1.25);
        EXPECT_DOUBLE_EQ(grade.TensileStrength(c.millimetres / 1000), c.tensile * 1e6 / 1.25);
    }
}

TEST(SteelGrade, EveryGradeIsFoundByNameAndWeakensWithThickness) {
    ASSERT_EQ(CSteelGrade::NumGrade(), 139);
    for (int index = 1; index <= CSteelGrade::NumGrade(); ++index) {
        const CSteelGrade grade(index, 3e8, 4.5e8, 1.9e11, 1);
        SCOPED_TRACE(Platform::ToUtf8(grade.Name()));
        EXPECT_EQ(Named(grade.Name().MakeLower()).Index(), index);
        EXPECT_EQ(Named(grade.SteelName()), grade);
        EXPECT_GE(grade.DesignStrength(0), 165e6);
        for (int mm = 1; mm <= 260; ++mm) {
            ASSERT_LE(grade.DesignStrength(mm / 1e3), grade.DesignStrength((mm - 1) / 1e3));
            ASSERT_LE(grade.TensileStrength(mm / 1e3), grade.TensileStrength((mm - 1) / 1e3));
        }
    }
    for (const int index : {0, 140}) {
        const CSteelGrade grade(index, 0, 0, 0, 1);
        EXPECT_FALSE(grade.IsValid());
        EXPECT_EQ(grade.Index(), 0);
        EXPECT_EQ(grade.SteelName(), L"<undefined>");
    }
}

TEST(SteelGrade, ModuliAndSymbols) {
    const std::tuple<const wchar_t*, double, CString> cases[] = {
        {L"User_defined", 1.9e11, L"E  py UTS"}, {L"S460", 2.05e11, L"E  py UTS"},
        {L"S235 (EN)", 2.1e11, L"E  fy fu "},    {L"Q345", 2.06e11, L"E  py UTS"},
        {L"ASTM_A992", 2e11, L"E  fy fu "},      {L"?", 2e11, L"Out RangeOut RangeOut Range"},
    };
    for (const auto& [name, modulus, symbols] : cases) {
        const CSteelGradeImp grade(name, 0, 0, 1.9e11, 1.5);
        EXPECT_EQ(grade.YoungsModulus(), modulus);
        EXPECT_EQ(grade.ShearModulus(), modulus / 2.6);
        EXPECT_EQ(grade.MatSymbol(0) + grade.MatSymbol(1) + grade.MatSymbol(2), symbols);
    }
}

TEST(SteelGrade, GradesOfADesignCode) {
    EXPECT_THAT(CSteelGradeImp::GetSteelGrades(L"BS 5950-1:2000"),
                testing::ElementsAre(1, 2, 3, 4, 5));
    EXPECT_THAT(CSteelGradeImp::GetSteelGrades(L"IS 800 : 1984"), testing::ElementsAre(43));
    EXPECT_THAT(CSteelGradeImp::GetSteelGrades(L"bs 5950-1:2000"), testing::IsEmpty());
}

TEST(SteelGrade, CopiesAreIndependentValues) {
    EXPECT_EQ(Named(L"S275", 1.5), CSteelGrade());

    const CSteelGrade user = Named(L"User_defined");
    CSteelGrade copy = user;
    copy.SetMatFactor(1.1);
    EXPECT_NE(copy, user);
    copy = user;
    EXPECT_EQ(copy, user);
}

TEST(SteelGrade, ReportText) {
    Data::CUnit units;
    units.SetCurSel(Dimension::STRESS, L"MPa");
    units.SetCurSel(Dimension::DISP, L"mm");
    const Util::CDesFormat format(units);
    EXPECT_EQ(CSteelGrade().GetString(format, 0.02),
              L"Steel grade: <b>S275</b>\n"
              L"\tpy  = 275.0MPa (T=0)\n\tpy  = 265.0MPa (T= 20.00mm)\n"
              L"\tE   = " +
                  format.Stress(2.05e11) +
                  L"\n"
                  L"\tUTS = 430.0MPa (T=0)\n\tUTS = 410.0MPa (T= 20.00mm)\n");
    EXPECT_EQ(CSteelGrade().GetString(format, 0).Find(L"(T= "), -1);
    EXPECT_EQ(Named(L"ASTM_A36").GetString(format, 0.02).Find(L"(T="), -1);
}

}  // namespace
}  // namespace Korva::Steel
