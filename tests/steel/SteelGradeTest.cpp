/*
 * Checks steel grades that are looked up by name or number: their strengths over thickness,
 * moduli, symbols, lists per design code, equality and report text. Expected strengths are kept as
 * short band texts, which ReadBands turns into Band values; the limit test then probes both sides
 * of neighbouring bands through a pointer to the strength method. Thickness goes in as metres and
 * strength comes out in pascals, so millimetres and MPa are converted at the call. Named passes
 * the same user values throughout, which shows whether a grade uses them or its own.
 */
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "kvutil/steel/SteelGrade.h"
#include "tests/support/TestSupport.h"

namespace Korva::Steel {
namespace {

constexpr double kKsi =
    4.4482216152605e3 / (0.0254 * 0.0254) / 1e6;  // MPa: a kip over a square inch

// The strengths and the modulus matter to a user-defined grade: User Defined is expected to answer
// 300 and 450 MPa before the factor, whereas S275 keeps its tabulated figures. The factor divides
// both strengths.
CSteelGrade Named(const CString& name, double materialFactor = 1) {
    return {name, 3e8, 4.5e8, 1.9e11, materialFactor};
}

// Taken for an index, S235_EN would give S460.
static_assert(
    !std::is_constructible_v<CSteelGrade, CSteelGrade::SteelGrade, double, double, double, double>);

// Many rows sit on or just beside a limit, where a wrong comparison shows. S275 at 16.0004 mm
// still has 275 MPa but at 16.001 mm has 265, so the lookup must tolerate a rounding-sized excess
// yet notice a micrometre. Past its last limit S275 has strength 0, the same answer as for a name
// that is not found, such as the one with a leading blank.
TEST(SteelGrade, StrengthsAtTheLimitsOfTheirBands) {
    struct Case {
        // A blank and an underscore are interchangeable within a name: User Defined here and
        // User_defined in the moduli test both reach the grade that uses the caller's values.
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
        {L"ASTM_A618II",        19.05,   50 * kKsi, 70 * kKsi},
        {L"ASTM_A618II",        19.051,  46 * kKsi, 67 * kKsi},
        {L"E 250(Fe 410 W)",    19.999,  250,       410},
        {L"E 250(Fe 410 W)",    20,      240,       410},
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

/// A strength and the thickness, in millimetres, to which it holds or below which it holds.
struct Band {
    double strength;
    // Infinity stays in place for the last band of a text, which names no limit.
    double limit = std::numeric_limits<double>::infinity();
    bool includesLimit = false;
};

/// Reads bands written as "275 to 16; 265 to 40; else 0" or "250 below 20; 240 below 40; 230".
std::vector<Band> ReadBands(const std::wstring& text) {
    std::vector<Band> bands;
    std::wistringstream items(text);
    // Splits at the semicolons; the extraction below skips the blank that follows one. "250 below
    // 20; 240 below 40; 230" becomes {250, 20, false}, {240, 40, false} and {230, infinity,
    // false}.
    for (std::wstring item; std::getline(items, item, L';');) {
        std::wistringstream words(item);
        std::wstring word;
        Band band{};
        // The word else is dropped and the number after it taken, so "else 0" and a bare "0" give
        // the same band.
        if (words >> word && word == L"else") words >> word;
        band.strength = std::stod(word);
        if (words >> word) {
            band.includesLimit = word == L"to";
            words >> band.limit;
        }
        bands.push_back(band);
    }
    return bands;
}

// Every grade whose strengths depend on the thickness, as its standard tabulates them, in MPa.
struct GradeBands {
    const wchar_t* name;
    const wchar_t* design;
    const wchar_t* tensile;
};
// clang-format off
const GradeBands kBandedGrades[] = {
        {L"S235", L"235 to 16; 225 to 40; 215 to 100; 195 to 150; 185 to 200; 175 to 250; else 0", L"360 to 100; 350 to 150; 340 to 250; else 0"},
        {L"S275", L"275 to 16; 265 to 40; 255 to 63; 245 to 80; 235 to 100; 225 to 150; 215 to 200; 205 to 250; else 0", L"430 to 3; 410 to 100; 400 to 150; 380 to 250; else 0"},
        {L"S355", L"355 to 16; 345 to 40; 335 to 63; 325 to 80; 315 to 100; 295 to 150; 285 to 200; 275 to 250; else 0", L"510 to 3; 470 to 100; 450 to 250; else 0"},
        {L"S450", L"450 to 16; 430 to 40; 410 to 63; 390 to 80; 380 to 150; else 0", L"550 to 100; 530 to 150; else 0"},
        {L"S460", L"460 to 16; 440 to 40; 430 to 63; 410 to 80; 400 to 100; 380 to 150; 370 to 200; else 0", L"540 to 100; 530 to 200; else 0"},
        {L"S235 (EN)", L"235 to 40; 215 to 80; else 0", L"360 to 80; else 0"},
        {L"S275 (EN)", L"275 to 40; 255 to 80; else 0", L"430 to 40; 410 to 80; else 0"},
        {L"S355 (EN)", L"355 to 40; 335 to 80; else 0", L"490 to 40; 470 to 80; else 0"},
        {L"S450 (EN)", L"440 to 40; 410 to 80; else 0", L"550 to 80; else 0"},
        {L"Q345", L"315 to 16; 290 to 37; 265 to 51; 250 to 100; else 0", L"470"},
        {L"E 250(Fe 410 W)", L"250 below 20; 240 below 40; 230", L"410"},
        {L"E 300(Fe 440)", L"300 below 20; 290 below 40; 280", L"440"},
        {L"E 350(Fe 490)", L"350 below 20; 330 below 40; 320", L"490"},
        {L"E 410(Fe 540)", L"410 below 20; 390", L"540"},
        {L"E 450(Fe 570)D", L"450 below 20; 430 below 40; 420", L"570"},
        {L"E 450(Fe 590)E", L"450 below 20; 430 below 40; 420", L"590"},
        {L"XF400(AS1594)", L"380 below 8; 0", L"460 below 8; 0"},
        {L"XF300(AS1594)", L"300 below 8; 0", L"440 below 8; 0"},
        {L"450(AS3678)", L"450 below 20; 420 below 32; 400 below 50; 0", L"520 below 20; 500 below 50; 0"},
        {L"400(AS3678)", L"400 below 12; 380 below 20; 360 below 80; 0", L"480 below 80; 0"},
        {L"350(AS3678)", L"360 below 12; 350 below 20; 340 below 80; 330 below 150; 0", L"450 below 150; 0"},
        {L"WR350(AS3678)", L"340 below 50; 0", L"450 below 50; 0"},
        {L"300(AS3678)", L"320 below 8; 310 below 12; 300 below 20; 280 below 150; 0", L"430 below 150; 0"},
        {L"250(AS3678)", L"280 below 8; 260 below 12; 250 below 50; 240 below 80; 230 below 150; 0", L"410 below 150; 0"},
        {L"250L15(AS3678)", L"280 below 8; 260 below 12; 250 below 50; 240 below 150; 0", L"410 below 150; 0"},
        {L"200(AS3678)", L"200 below 12; 0", L"300 below 12; 0"},
        {L"400(AS3679.1 Flats)", L"400 below 17; 380", L"520"},
        {L"350(AS3679.1 Flats)", L"360 below 11; 340 below 40; 330", L"480"},
        {L"300(AS3679.1 Flats)", L"320 below 11; 300 below 17; 280", L"440"},
        {L"250(AS3679.1 Flats)", L"260 below 11; 250 below 40; 230", L"410"},
        {L"400(AS3679.1 Hollow)", L"400 below 50; 380 below 100; 360", L"520"},
        {L"350(AS3679.1 Hollow)", L"340 below 50; 330 below 100; 320", L"480"},
        {L"300(AS3679.1 Hollow)", L"300 below 50; 290 below 100; 280", L"440"},
        {L"250(AS3679.1 Hollow)", L"250 below 50; 230", L"410"},
        {L"260W(G40.21 Plate)", L"260 below 65; 250 below 200; 0", L"410"},
        {L"300W(G40.21 Plate)", L"300 below 65; 280 below 200; 0", L"440"},
        {L"345WM(G40.21 Plate)", L"345 below 65; 345 below 200; 0", L"450"},
        {L"350W(G40.21 Plate)", L"350 below 65; 320 below 200; 0", L"450"},
        {L"380W(G40.21 Plate)", L"380 below 65; 350 below 200; 0", L"480"},
        {L"400W(G40.21 Plate)", L"400 below 65; 370 below 200; 0", L"520"},
        {L"450W(G40.21 Plate)", L"450 below 65; 420 below 200; 0", L"550"},
        {L"480W(G40.21 Plate)", L"480 below 65; 450 below 200; 0", L"590"},
        {L"550W(G40.21 Plate)", L"550 below 65; 520 below 200; 0", L"620"},
        {L"260WT(G40.21 Plate)", L"260 below 65; 250 below 200; 0", L"410"},
        {L"300WT(G40.21 Plate)", L"300 below 65; 280 below 200; 0", L"440"},
        {L"345WMT(G40.21 Plate)", L"345 below 65; 345 below 200; 0", L"450"},
        {L"350WT(G40.21 Plate)", L"350 below 65; 320 below 200; 0", L"450"},
        {L"400WT(G40.21 Plate)", L"400 below 65; 370 below 200; 0", L"520"},
        {L"450WT(G40.21 Plate)", L"450 below 65; 420 below 200; 0", L"550"},
        {L"480WT(G40.21 Plate)", L"480 below 65; 450 below 200; 0", L"590"},
        {L"550WT(G40.21 Plate)", L"550 below 65; 520 below 200; 0", L"620"},
        {L"350R(G40.21 Plate)", L"350 below 65; 0", L"480"},
        {L"350A(G40.21 Plate)", L"350 below 100; 0", L"480"},
        {L"400A(G40.21 Plate)", L"400 below 65; 0", L"520"},
        {L"480A(G40.21 Plate)", L"480 below 65; 0", L"590"},
        {L"550A(G40.21 Plate)", L"550 below 65; 0", L"620"},
        {L"350AT(G40.21 Plate)", L"350 below 100; 0", L"480"},
        {L"400AT(G40.21 Plate)", L"400 below 65; 0", L"520"},
        {L"480AT(G40.21 Plate)", L"480 below 65; 0", L"590"},
        {L"550AT(G40.21 Plate)", L"550 below 65; 0", L"620"},
        {L"700Q(G40.21 Plate)", L"700 below 65; 620 below 100; 0", L"760"},
        {L"700QT(G40.21 Plate)", L"700 below 65; 620 below 100; 0", L"760"},
};
// clang-format on

TEST(SteelGrade, EveryLimitOfEveryGrade) {
    // Must be wider than the excess the lookup tolerates, of which the 16.0004 mm case shows
    // 0.0004 mm; a smaller step could still count as the thinner band.
    constexpr double kMicrometre = 1e-3;  // mm
    // The strength method comes as a member pointer, so the same probes serve design and tensile
    // texts. pascalsPerUnit is 1e6 for MPa and kKsi * 1e6 for ksi.
    const auto check = [](const CSteelGrade& grade, double (CSteelGrade::*strength)(double) const,
                          const std::wstring& text, double pascalsPerUnit) {
        const std::vector<Band> bands = ReadBands(text);
        for (std::size_t i = 0; i + 1 < bands.size(); ++i) {
            const Band& band = bands[i];
            const double thinner = band.strength * pascalsPerUnit;
            const double thicker = bands[i + 1].strength * pascalsPerUnit;
            SCOPED_TRACE(testing::Message() << "limit " << band.limit << " mm");
            EXPECT_DOUBLE_EQ((grade.*strength)((band.limit - kMicrometre) / 1e3), thinner);
            // For "275 to 16; 265 to 40" the first round expects 275 at 15.999 and 16 mm and 265
            // at 16.001 mm; for "250 below 20; 240 below 40" the limit itself already gives 240.
            EXPECT_DOUBLE_EQ((grade.*strength)(band.limit / 1e3),
                             band.includesLimit ? thinner : thicker);
            // Dividing by 1e3 and multiplying by 1e-3 can differ in the last bit, because 1e-3 has
            // no exact binary form. Both ways of reaching the limit must land in the same band.
            EXPECT_DOUBLE_EQ((grade.*strength)(band.limit * 1e-3),
                             band.includesLimit ? thinner : thicker);
            EXPECT_DOUBLE_EQ((grade.*strength)((band.limit + kMicrometre) / 1e3), thicker);
        }
    };
    for (const GradeBands& row : kBandedGrades) {
        SCOPED_TRACE(Platform::ToUtf8(row.name));
        const CSteelGrade grade = Named(row.name);
        ASSERT_TRUE(grade.IsValid());
        check(grade, &CSteelGrade::DesignStrength, row.design, 1e6);
        check(grade, &CSteelGrade::TensileStrength, row.tensile, 1e6);
    }
    // Up to 0.75 in.
    const CSteelGrade a618 = Named(L"ASTM_A618I");
    check(a618, &CSteelGrade::DesignStrength, L"50 to 19.05; 46", kKsi * 1e6);
    check(a618, &CSteelGrade::TensileStrength, L"70 to 19.05; 67", kKsi * 1e6);
    // The product of inches may round differently from 19.05 / 1e3, and must not slip into the 46
    // ksi band.
    EXPECT_DOUBLE_EQ(a618.DesignStrength(0.75 * 0.0254), 50 * kKsi * 1e6);
}

TEST(SteelGrade, EveryGradeIsFoundByNameAndWeakensWithThickness) {
    // Grade numbers run from 1 to this count. Adding a grade means changing the count here and the
    // 140 below, which is the first number past the end.
    ASSERT_EQ(CSteelGrade::NumGrade(), 139);
    for (int index = 1; index <= CSteelGrade::NumGrade(); ++index) {
        const CSteelGrade grade(index, 3e8, 4.5e8, 1.9e11, 1);
        SCOPED_TRACE(Platform::ToUtf8(grade.Name()));
        // The lower-case name must lead back to the same number, so the lookup ignores case and
        // two grades cannot have names that differ in case alone.
        EXPECT_EQ(Named(grade.Name().MakeLower()).Index(), index);
        EXPECT_EQ(Named(grade.SteelName()), grade);
        EXPECT_GE(grade.DesignStrength(0), 165e6);
        // Steps of one millimetre up to 260 pass the 250 mm at which S235, S275 and S355 drop to
        // 0. Equal neighbours are allowed; a rise means that two bands are out of order.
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

// The user-defined grade takes the modulus 1.9e11 passed in; the other names answer their own, and
// an unknown one answers 2e11. The factor of 1.5 must leave both moduli untouched.
TEST(SteelGrade, ModuliAndSymbols) {
    const std::tuple<const wchar_t*, double, CString> cases[] = {
        {L"User_defined", 1.9e11, L"E  py UTS"}, {L"S460", 2.05e11, L"E  py UTS"},
        {L"S235 (EN)", 2.1e11, L"E  fy fu "},    {L"Q345", 2.06e11, L"E  py UTS"},
        {L"ASTM_A992", 2e11, L"E  fy fu "},      {L"?", 2e11, L"Out RangeOut RangeOut Range"},
    };
    for (const auto& [name, modulus, symbols] : cases) {
        const CSteelGradeImp grade(name, 0, 0, 1.9e11, 1.5);
        EXPECT_EQ(grade.YoungsModulus(), modulus);
        // 2.6 is 2 * (1 + 0.3), the isotropic relation for a Poisson's ratio of 0.3; 2.05e11 gives
        // about 7.88e10.
        EXPECT_EQ(grade.ShearModulus(), modulus / 2.6);
        EXPECT_EQ(grade.MatSymbol(0) + grade.MatSymbol(1) + grade.MatSymbol(2), symbols);
    }
}

TEST(SteelGrade, GradesOfADesignCode) {
    EXPECT_THAT(CSteelGradeImp::GetSteelGrades(L"BS 5950-1:2000"),
                testing::ElementsAre(1, 2, 3, 4, 5));
    EXPECT_THAT(CSteelGradeImp::GetSteelGrades(L"IS 800 : 1984"), testing::ElementsAre(43));
    // Unlike a grade's name, the name of a design code is matched with its case, and an unmatched
    // one gives an empty list.
    EXPECT_THAT(CSteelGradeImp::GetSteelGrades(L"bs 5950-1:2000"), testing::IsEmpty());
}

TEST(SteelGrade, CopiesAreIndependentValues) {
    // Neither the values Named passes nor a factor of 1.5 keeps S275 from equalling the default
    // grade. For the user-defined grade below, a changed factor is enough to make two unequal.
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
    // 20 mm lies past S275's 16 mm design limit and its 3 mm tensile limit, hence 265 and 410
    // beside the values for zero thickness. With thickness 0 the second line of each pair is left
    // out.
    EXPECT_EQ(CSteelGrade().GetString(format, 0.02),
              L"Steel grade: <b>S275</b>\n"
              L"\tpy  = 275.0MPa (T=0)\n\tpy  = 265.0MPa (T= 20.00mm)\n"
              L"\tE   = " +
                  format.Stress(2.05e11) +
                  L"\n"
                  L"\tUTS = 430.0MPa (T=0)\n\tUTS = 410.0MPa (T= 20.00mm)\n");
    EXPECT_EQ(CSteelGrade().GetString(format, 0).Find(L"(T= "), -1);
    // A strength that does not change with thickness is reported without a (T= note, even at 20
    // mm.
    EXPECT_EQ(Named(L"ASTM_A36").GetString(format, 0.02).Find(L"(T="), -1);
}

}  // namespace
}  // namespace Korva::Steel
