/*
 * Holds the names and strengths of the steel grades in one constant array and gives out its rows
 * by grade number. Each row names a family, which supplies what related grades share: the unit of
 * the strengths, the elastic modulus and the symbols. The position of a row is its grade number,
 * so `FindGrade` indexes the array instead of searching it, and a check during compilation rejects
 * a table whose order or size departs from the enumeration. Nothing here changes at run time, so
 * rows can be read from several threads at once.
 */
#include "kvutil/steel/private/GradeTable.h"

#include <iterator>

#include "kvutil/units/ImpConv.h"

namespace Korva::Steel {
namespace {

using enum CSteelGradeImp::SteelGrade;

// Pascals in one megapascal. It lets the rows keep round figures: 235 in a row of a megapascal
// family stands for 235 × 1e6 = 2.35e8 Pa. The modulus column of the families does not use it,
// being written in pascals already, so 2.05e11 there is 205000 MPa.
constexpr double kMegapascal = 1e6;
// The American rows count in this unit, so their 36 stands for about 2.48e8 Pa and their 50 for
// about 3.45e8 Pa. Taking the constant from `ImpConv`, and not typing a rounded one here, keeps a
// strength of 50 ksi at 50 when the same constant converts it back.
constexpr double kKsi = ImpConv::kPascalsPerKsi;  // exact, as the unit conversions have it

// clang-format off
//                               unit         to limit  E        symbols
constexpr GradeFamily kBritish  {kMegapascal, true,     2.05e11, L"py ", L"UTS"};
// Differs from `kBritish` in the modulus and the symbols. Its grades are separate from the British
// ones with similar names, and the two are not interchangeable: the second band of `S355` is 345
// with the limit 40, while `S355_EN` still has 355 at that limit. Nor can a strength be read off a
// name, since `S450_EN` starts at 440.
constexpr GradeFamily kEuropean {kMegapascal, true,     2.1e11,  L"fy ", L"fu "};
// The same as `kBritish` but for the modulus, which is 2.06e11 and not 2.05e11. Its one row,
// `Q345`, starts at 315 and falls to 250 over four bands, so the 345 in the name is not a figure
// to calculate with. Its tensile strength is a single band without a limit.
constexpr GradeFamily kChinese  {kMegapascal, true,     2.06e11, L"py ", L"UTS"};
// The only family not in megapascals. The unit belongs to the strengths alone: the modulus is
// still in pascals, and equals that of `kMetric`. A row given the wrong one of these two families
// would compile, yet its strengths would be wrong by a factor of about 6.9, so 50 would mean 50
// MPa and not about 345 MPa.
constexpr GradeFamily kAmerican {kKsi,        true,     2.0e11,  L"fy ", L"fu "};
// Shared by the Indian, Australian and Canadian rows, so a change here reaches all three groups.
// It is the only family with `false` in the "to limit" column. Moving a row here from another
// megapascal family therefore alters that setting as well as the modulus, even though the
// strengths themselves need no conversion.
constexpr GradeFamily kMetric   {kMegapascal, false,    2.0e11,  L"fy ", L"fu "};

// Hosts store these names and numbers, so none may change, however odd it looks.
// Grade, name, family, design strength, tensile strength and display name.
constexpr GradeRow kGrades[] = {
    // The user's own values take the place of bands.
    {USER_DEFINED, L"User_defined", kBritish, {}, {}, L"User Defined"},

    // British
    {S235, L"S235", kBritish, {{235, 16}, {225, 40}, {215, 100}, {195, 150}, {185, 200}, {175, 250}},
                              {{360, 100}, {350, 150}, {340, 250}}},
    {S275, L"S275", kBritish, {{275, 16}, {265, 40}, {255, 63}, {245, 80}, {235, 100}, {225, 150}, {215, 200}, {205, 250}},
                              {{430, 3}, {410, 100}, {400, 150}, {380, 250}}},
    {S355, L"S355", kBritish, {{355, 16}, {345, 40}, {335, 63}, {325, 80}, {315, 100}, {295, 150}, {285, 200}, {275, 250}},
                              {{510, 3}, {470, 100}, {450, 250}}},
    {S450, L"S450", kBritish, {{450, 16}, {430, 40}, {410, 63}, {390, 80}, {380, 150}},
                              {{550, 100}, {530, 150}}},
    {S460, L"S460", kBritish, {{460, 16}, {440, 40}, {430, 63}, {410, 80}, {400, 100}, {380, 150}, {370, 200}},
                              {{540, 100}, {530, 200}}},

    // European
    {S235_EN, L"S235 (EN)", kEuropean, {{235, 40}, {215, 80}}, {{360, 80}}},
    {S275_EN, L"S275 (EN)", kEuropean, {{275, 40}, {255, 80}}, {{430, 40}, {410, 80}}},
    {S355_EN, L"S355 (EN)", kEuropean, {{355, 40}, {335, 80}}, {{490, 40}, {470, 80}}},
    {S450_EN, L"S450 (EN)", kEuropean, {{440, 40}, {410, 80}}, {{550, 80}}},

    // Chinese
    {Q345, L"Q345", kChinese, {{315, 16}, {290, 37}, {265, 51}, {250, 100}}, {{470}}},

    // American, in ksi
    {ASTM_A36,       L"ASTM_A36",       kAmerican, {{36}},              {{58}},              L"ASTM A36"},
    {ASTM_A242_42,   L"ASTM_A242_42",   kAmerican, {{42}},              {{63}},              L"ASTM A242 42"},
    {ASTM_A242_46,   L"ASTM_A242_46",   kAmerican, {{46}},              {{67}},              L"ASTM A242 46"},
    {ASTM_A242_50,   L"ASTM_A242_50",   kAmerican, {{50}},              {{70}},              L"ASTM A242 50"},
    {ASTM_A500B_CHS, L"ASTM_A500B_CHS", kAmerican, {{42}},              {{58}},              L"ASTM A500 Gr.B Round"},
    {ASTM_A500B_RHS, L"ASTM_A500B_RHS", kAmerican, {{46}},              {{58}},              L"ASTM A500 Gr.B Rect."},
    {ASTM_A500C_CHS, L"ASTM_A500C_CHS", kAmerican, {{46}},              {{62}},              L"ASTM A500 Gr.C Round"},
    {ASTM_A500C_RHS, L"ASTM_A500C_RHS", kAmerican, {{50}},              {{62}},              L"ASTM A500 Gr.C Rect."},
    {ASTM_A501,      L"ASTM_A501",      kAmerican, {{36}},              {{58}},              L"ASTM A501"},
    {ASTM_A529_50,   L"ASTM_A529_50",   kAmerican, {{50}},              {{65}},              L"ASTM A529 Gr.50"},
    {ASTM_A529_55,   L"ASTM_A529_55",   kAmerican, {{55}},              {{70}},              L"ASTM A529 Gr.55"},
    {ASTM_A558,      L"ASTM_A558",      kAmerican, {{50}},              {{70}},              L"ASTM A558"},
    {ASTM_A572_42,   L"ASTM_A572_42",   kAmerican, {{42}},              {{60}},              L"ASTM A572 Gr.42"},
    {ASTM_A572_50,   L"ASTM_A572_50",   kAmerican, {{50}},              {{65}},              L"ASTM A572 Gr.50"},
    {ASTM_A572_55,   L"ASTM_A572_55",   kAmerican, {{55}},              {{70}},              L"ASTM A572 Gr.55"},
    {ASTM_A572_60,   L"ASTM_A572_60",   kAmerican, {{60}},              {{75}},              L"ASTM A572 Gr.60"},
    {ASTM_A572_65,   L"ASTM_A572_65",   kAmerican, {{65}},              {{80}},              L"ASTM A572 Gr.65"},
    {ASTM_A618I,     L"ASTM_A618I",     kAmerican, {{50, 19.05}, {46}}, {{70, 19.05}, {67}}, L"ASTM A618 GHr.I"},
    {ASTM_A618III,   L"ASTM_A618III",   kAmerican, {{50}},              {{65}},              L"ASTM A618 Gr.III"},
    {ASTM_A847,      L"ASTM_A847",      kAmerican, {{50}},              {{70}},              L"ASTM A847"},
    {ASTM_A913_50,   L"ASTM_A913_50",   kAmerican, {{50}},              {{60}},              L"ASTM A913 50"},
    {ASTM_A913_60,   L"ASTM_A913_60",   kAmerican, {{60}},              {{75}},              L"ASTM A913 60"},
    {ASTM_A913_65,   L"ASTM_A913_65",   kAmerican, {{65}},              {{80}},              L"ASTM A913 65"},
    {ASTM_A913_70,   L"ASTM_A913_70",   kAmerican, {{70}},              {{90}},              L"ASTM A913 70"},
    {ASTM_A992,      L"ASTM_A992",      kAmerican, {{50}},              {{65}},              L"ASTM A992"},

    // Indian
    {IS_E165,  L"E 165(Fe 290)",   kMetric, {{165}},                       {{290}}},
    {IS_E250,  L"E 250(Fe 410 W)", kMetric, {{250, 20}, {240, 40}, {230}}, {{410}}},
    {IS_E300,  L"E 300(Fe 440)",   kMetric, {{300, 20}, {290, 40}, {280}}, {{440}}},
    {IS_E350,  L"E 350(Fe 490)",   kMetric, {{350, 20}, {330, 40}, {320}}, {{490}}},
    {IS_E410,  L"E 410(Fe 540)",   kMetric, {{410, 20}, {390}},            {{540}}},
    {IS_E450D, L"E 450(Fe 570)D",  kMetric, {{450, 20}, {430, 40}, {420}}, {{570}}},
    {IS_E450E, L"E 450(Fe 590)E",  kMetric, {{450, 20}, {430, 40}, {420}}, {{590}}},
    {IS_FY250, L"Fy 250",          kMetric, {{250}},                       {}},

    // Australian
    {AS1163_C450,     L"C450(AS1163)",     kMetric, {{450}},    {{500}}},
    {AS1163_C350,     L"C350(AS1163)",     kMetric, {{350}},    {{430}}},
    {AS1163_C250,     L"C250(AS1163)",     kMetric, {{250}},    {{320}}},
    {AS1594_HA400,    L"HA400(AS1594)",    kMetric, {{380}},    {{460}}},
    {AS1594_HW350,    L"HW350(AS1594)",    kMetric, {{340}},    {{450}}},
    {AS1594_HA350,    L"HA350(AS1594)",    kMetric, {{350}},    {{430}}},
    {AS1594_HA300_1,  L"HA300/1(AS1594)",  kMetric, {{300}},    {{430}}},
    {AS1594_HA_HU300, L"HA/HU300(AS1594)", kMetric, {{300}},    {{400}}},
    {AS1594_HA_HU250, L"HA/HU250(AS1594)", kMetric, {{250}},    {{350}}},
    {AS1594_HA200,    L"HA200(AS1594)",    kMetric, {{200}},    {{300}}},
    {AS1594_HA4N,     L"HA4N(AS1594)",     kMetric, {{170}},    {{280}}},
    {AS1594_HA3,      L"HA3(AS1594)",      kMetric, {{200}},    {{300}}},
    {AS1594_XF400,    L"XF400(AS1594)",    kMetric, {{380, 8}}, {{460, 8}}},
    {AS1594_XF300,    L"XF300(AS1594)",    kMetric, {{300, 8}}, {{440, 8}}},

    {AS3678_450,    L"450(AS3678)",    kMetric, {{450, 20}, {420, 32}, {400, 50}},                       {{520, 20}, {500, 50}}},
    {AS3678_400,    L"400(AS3678)",    kMetric, {{400, 12}, {380, 20}, {360, 80}},                       {{480, 80}}},
    {AS3678_350,    L"350(AS3678)",    kMetric, {{360, 12}, {350, 20}, {340, 80}, {330, 150}},           {{450, 150}}},
    {AS3678_WR350,  L"WR350(AS3678)",  kMetric, {{340, 50}},                                             {{450, 50}}},
    {AS3678_300,    L"300(AS3678)",    kMetric, {{320, 8}, {310, 12}, {300, 20}, {280, 150}},            {{430, 150}}},
    {AS3678_250,    L"250(AS3678)",    kMetric, {{280, 8}, {260, 12}, {250, 50}, {240, 80}, {230, 150}}, {{410, 150}}},
    {AS3678_250L15, L"250L15(AS3678)", kMetric, {{280, 8}, {260, 12}, {250, 50}, {240, 150}},            {{410, 150}}},
    {AS3678_200,    L"200(AS3678)",    kMetric, {{200, 12}},                                             {{300, 12}}},

    {AS3679_FLATS_400,  L"400(AS3679.1 Flats)",  kMetric, {{400, 17}, {380}},             {{520}}},
    {AS3679_FLATS_350,  L"350(AS3679.1 Flats)",  kMetric, {{360, 11}, {340, 40}, {330}},  {{480}}},
    {AS3679_FLATS_300,  L"300(AS3679.1 Flats)",  kMetric, {{320, 11}, {300, 17}, {280}},  {{440}}},
    {AS3679_FLATS_250,  L"250(AS3679.1 Flats)",  kMetric, {{260, 11}, {250, 40}, {230}},  {{410}}},
    {AS3679_HOLLOW_400, L"400(AS3679.1 Hollow)", kMetric, {{400, 50}, {380, 100}, {360}}, {{520}}},
    {AS3679_HOLLOW_350, L"350(AS3679.1 Hollow)", kMetric, {{340, 50}, {330, 100}, {320}}, {{480}}},
    {AS3679_HOLLOW_300, L"300(AS3679.1 Hollow)", kMetric, {{300, 50}, {290, 100}, {280}}, {{440}}},
    {AS3679_HOLLOW_250, L"250(AS3679.1 Hollow)", kMetric, {{250, 50}, {230}},             {{410}}},

    // Canadian
    {G40_PLATE_260W,   L"260W(G40.21 Plate)",   kMetric, {{260, 65}, {250, 200}}, {{410}}},
    {G40_PLATE_300W,   L"300W(G40.21 Plate)",   kMetric, {{300, 65}, {280, 200}}, {{440}}},
    {G40_PLATE_345WM,  L"345WM(G40.21 Plate)",  kMetric, {{345, 65}, {345, 200}}, {{450}}},
    {G40_PLATE_350W,   L"350W(G40.21 Plate)",   kMetric, {{350, 65}, {320, 200}}, {{450}}},
    {G40_PLATE_380W,   L"380W(G40.21 Plate)",   kMetric, {{380, 65}, {350, 200}}, {{480}}},
    {G40_PLATE_400W,   L"400W(G40.21 Plate)",   kMetric, {{400, 65}, {370, 200}}, {{520}}},
    {G40_PLATE_450W,   L"450W(G40.21 Plate)",   kMetric, {{450, 65}, {420, 200}}, {{550}}},
    {G40_PLATE_480W,   L"480W(G40.21 Plate)",   kMetric, {{480, 65}, {450, 200}}, {{590}}},
    {G40_PLATE_550W,   L"550W(G40.21 Plate)",   kMetric, {{550, 65}, {520, 200}}, {{620}}},
    {G40_PLATE_260WT,  L"260WT(G40.21 Plate)",  kMetric, {{260, 65}, {250, 200}}, {{410}}},
    {G40_PLATE_300WT,  L"300WT(G40.21 Plate)",  kMetric, {{300, 65}, {280, 200}}, {{440}}},
    {G40_PLATE_345WMT, L"345WMT(G40.21 Plate)", kMetric, {{345, 65}, {345, 200}}, {{450}}},
    {G40_PLATE_350WT,  L"350WT(G40.21 Plate)",  kMetric, {{350, 65}, {320, 200}}, {{450}}},
    {G40_PLATE_400WT,  L"400WT(G40.21 Plate)",  kMetric, {{400, 65}, {370, 200}}, {{520}}},
    {G40_PLATE_450WT,  L"450WT(G40.21 Plate)",  kMetric, {{450, 65}, {420, 200}}, {{550}}},
    {G40_PLATE_480WT,  L"480WT(G40.21 Plate)",  kMetric, {{480, 65}, {450, 200}}, {{590}}},
    {G40_PLATE_550WT,  L"550WT(G40.21 Plate)",  kMetric, {{550, 65}, {520, 200}}, {{620}}},
    {G40_PLATE_350R,   L"350R(G40.21 Plate)",   kMetric, {{350, 65}},             {{480}}},
    {G40_PLATE_350A,   L"350A(G40.21 Plate)",   kMetric, {{350, 100}},            {{480}}},
    {G40_PLATE_400A,   L"400A(G40.21 Plate)",   kMetric, {{400, 65}},             {{520}}},
    {G40_PLATE_480A,   L"480A(G40.21 Plate)",   kMetric, {{480, 65}},             {{590}}},
    {G40_PLATE_550A,   L"550A(G40.21 Plate)",   kMetric, {{550, 65}},             {{620}}},
    {G40_PLATE_350AT,  L"350AT(G40.21 Plate)",  kMetric, {{350, 100}},            {{480}}},
    {G40_PLATE_400AT,  L"400AT(G40.21 Plate)",  kMetric, {{400, 65}},             {{520}}},
    {G40_PLATE_480AT,  L"480AT(G40.21 Plate)",  kMetric, {{480, 65}},             {{590}}},
    {G40_PLATE_550AT,  L"550AT(G40.21 Plate)",  kMetric, {{550, 65}},             {{620}}},
    {G40_PLATE_700Q,   L"700Q(G40.21 Plate)",   kMetric, {{700, 65}, {620, 100}}, {{760}}},
    {G40_PLATE_700QT,  L"700QT(G40.21 Plate)",  kMetric, {{700, 65}, {620, 100}}, {{760}}},

    {G40_ROLLED_260W,   L"260W(G40.21 Rolled)",   kMetric, {{260}}, {{410}}},
    {G40_ROLLED_300W,   L"300W(G40.21 Rolled)",   kMetric, {{300}}, {{440}}},
    {G40_ROLLED_345WM,  L"345WM(G40.21 Rolled)",  kMetric, {{345}}, {{450}}},
    {G40_ROLLED_350W,   L"350W(G40.21 Rolled)",   kMetric, {{350}}, {{450}}},
    {G40_ROLLED_380W,   L"380W(G40.21 Rolled)",   kMetric, {{380}}, {{480}}},
    {G40_ROLLED_400W,   L"400W(G40.21 Rolled)",   kMetric, {{400}}, {{520}}},
    {G40_ROLLED_480W,   L"480W(G40.21 Rolled)",   kMetric, {{480}}, {{590}}},
    {G40_ROLLED_260WT,  L"260WT(G40.21 Rolled)",  kMetric, {{260}}, {{410}}},
    {G40_ROLLED_300WT,  L"300WT(G40.21 Rolled)",  kMetric, {{300}}, {{450}}},
    {G40_ROLLED_345WMT, L"345WMT(G40.21 Rolled)", kMetric, {{345}}, {{450}}},
    {G40_ROLLED_350WT,  L"350WT(G40.21 Rolled)",  kMetric, {{350}}, {{480}}},
    {G40_ROLLED_400WT,  L"400WT(G40.21 Rolled)",  kMetric, {{400}}, {{520}}},
    {G40_ROLLED_480WT,  L"480WT(G40.21 Rolled)",  kMetric, {{480}}, {{590}}},
    {G40_ROLLED_350R,   L"350R(G40.21 Rolled)",   kMetric, {{350}}, {{480}}},
    {G40_ROLLED_350A,   L"350A(G40.21 Rolled)",   kMetric, {{350}}, {{480}}},
    {G40_ROLLED_400A,   L"400A(G40.21 Rolled)",   kMetric, {{400}}, {{520}}},
    {G40_ROLLED_350AT,  L"350AT(G40.21 Rolled)",  kMetric, {{350}}, {{480}}},
    {G40_ROLLED_400AT,  L"400AT(G40.21 Rolled)",  kMetric, {{400}}, {{520}}},

    {G40_HOLLOW_300W,  L"300W(G40.21 Hollow)",  kMetric, {{300}}, {{410}}},
    {G40_HOLLOW_350W,  L"350W(G40.21 Hollow)",  kMetric, {{350}}, {{450}}},
    {G40_HOLLOW_380W,  L"380W(G40.21 Hollow)",  kMetric, {{380}}, {{480}}},
    {G40_HOLLOW_400W,  L"400W(G40.21 Hollow)",  kMetric, {{400}}, {{520}}},
    {G40_HOLLOW_480W,  L"480W(G40.21 Hollow)",  kMetric, {{480}}, {{590}}},
    {G40_HOLLOW_550W,  L"550W(G40.21 Hollow)",  kMetric, {{550}}, {{620}}},
    {G40_HOLLOW_350WT, L"350WT(G40.21 Hollow)", kMetric, {{350}}, {{450}}},
    {G40_HOLLOW_380WT, L"380WT(G40.21 Hollow)", kMetric, {{380}}, {{480}}},
    {G40_HOLLOW_400WT, L"400WT(G40.21 Hollow)", kMetric, {{400}}, {{520}}},
    {G40_HOLLOW_480WT, L"480WT(G40.21 Hollow)", kMetric, {{480}}, {{590}}},
    {G40_HOLLOW_550WT, L"550WT(G40.21 Hollow)", kMetric, {{550}}, {{620}}},
    {G40_HOLLOW_350A,  L"350A(G40.21 Hollow)",  kMetric, {{350}}, {{480}}},
    {G40_HOLLOW_400A,  L"400A(G40.21 Hollow)",  kMetric, {{400}}, {{520}}},
    {G40_HOLLOW_480A,  L"480A(G40.21 Hollow)",  kMetric, {{480}}, {{590}}},
    {G40_HOLLOW_550A,  L"550A(G40.21 Hollow)",  kMetric, {{550}}, {{620}}},
    {G40_HOLLOW_350AT, L"350AT(G40.21 Hollow)", kMetric, {{350}}, {{480}}},
    {G40_HOLLOW_400AT, L"400AT(G40.21 Hollow)", kMetric, {{400}}, {{520}}},
    {G40_HOLLOW_480AT, L"480AT(G40.21 Hollow)", kMetric, {{480}}, {{590}}},
    {G40_HOLLOW_550AT, L"550AT(G40.21 Hollow)", kMetric, {{550}}, {{620}}},
};
// clang-format on

constexpr bool IsIndexedByGrade() {
    // `std::ssize` gives a signed count, which compares cleanly with the `int` index. The loop
    // runs over the rows that exist, not over the enumeration, so it cannot read past the array
    // when rows are missing; it leaves that case to the count below.
    for (int i = 0; i < std::ssize(kGrades); ++i) {
        // Finds rows that are swapped, repeated or left out in the middle. `S275` is 2 and `S355`
        // is 3, so exchanging their rows puts 3 at index 2 and the check fails there.
        if (kGrades[i].grade != i) return false;
    }
    // Needed as well as the loop: if the last row were dropped, each remaining one would still
    // stand at its own index, and only the count would show that a grade has no row.
    return std::ssize(kGrades) == CSteelGradeImp::NumGrade();
}
// This compares the table with the enumeration, not with numbers that hosts have stored. A grade
// inserted in the middle of both would pass, yet shift all later numbers: a new one straight after
// `S460` would take 6, which until then meant `S235_EN`. New grades therefore belong at the end of
// both. Names, families and strengths are not checked at all.
static_assert(IsIndexedByGrade());

}  // namespace

// Gives a pointer to the constant row itself, which stays valid for the life of the program and
// must not be deleted. A row that is found may still have empty bands: `USER_DEFINED` has neither
// strength, and `IS_FY250` has no tensile strength. Callers must allow for that as well as for
// null.
const GradeRow* FindGrade(CSteelGradeImp::SteelGrade grade) {
    // An enumeration can carry a number outside its named values, for instance one cast from
    // stored data, so both bounds are tested before the array is indexed. `S355` gives the row at
    // index 3; `NumGrade()` itself is one past the last row and gives null.
    return 0 <= grade && grade < std::ssize(kGrades) ? &kGrades[grade] : nullptr;
}

}  // namespace Korva::Steel
