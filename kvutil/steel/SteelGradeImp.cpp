/*
 * Works out the names, strengths, modulus and symbols of a steel grade. A constructor turns a name
 * or an index into a grade number, with which `FindGrade` finds the table row. The strength
 * methods pick the band of that row for the thickness and divide by the material factor, while a
 * user-defined grade answers from the values in the object. A grade without a row gives
 * placeholder text, zero strength and a fixed modulus.
 */
#include "kvutil/steel/SteelGradeImp.h"

#include <cmath>
#include <numeric>

#include "kvutil/steel/private/GradeTable.h"

namespace Korva::Steel {
namespace {

using SteelGrade = CSteelGradeImp::SteelGrade;
using enum CSteelGradeImp::SteelGrade;

constexpr const wchar_t* kNoName = L"<undefined>";
constexpr const wchar_t* kNoSymbol = L"Out Range";
constexpr const wchar_t* kModulusSymbol = L"E  ";
// Not 0, unlike the strengths of such a grade, so `ShearModulus` still gives 2.0e11 / 2.6, about
// 7.7e10.
constexpr double kModulusOfInvalidGrade = 2.0e11;

// The run of grades that one design code offers, both ends included. It relies on the order of the
// enumerators: S235 to S450_EN is 1 to 9, which takes in S460, number 5.
struct CodeGrades {
    const wchar_t* designCode;
    SteelGrade first;
    SteelGrade last;
};

// clang-format off
constexpr CodeGrades kCodeGrades[] = {
    {L"AISC LRFD (3rd Ed)",              ASTM_A36,       ASTM_A992},
    {L"ANSI/AISC 360-05 (ASD)",          ASTM_A36,       ASTM_A992},
    {L"ANSI/AISC 360-05 (LRFD)",         ASTM_A36,       ASTM_A992},
    {L"ANSI/AISC 360-10 (ASD)",          ASTM_A36,       ASTM_A992},
    {L"ANSI/AISC 360-10 (LRFD)",         ASTM_A36,       ASTM_A992},
    {L"AS 4100-1998",                    AS1163_C450,    AS3679_HOLLOW_250},
    {L"BS 5950-1:2000",                  S235,           S460},
    {L"CSA S16-09",                      G40_PLATE_260W, G40_HOLLOW_550AT},
    {L"CSA S16-14",                      G40_PLATE_260W, G40_HOLLOW_550AT},
    {L"SANS 10162-1:2011",               G40_PLATE_260W, G40_HOLLOW_550AT},
    {L"EN 1993-1-1:2005",                S235,           S450_EN},
    {L"EN 1993-1-2:2005 (Fire)",         S235,           S450_EN},
    {L"NF EN 1993-1-1:2005",             S235,           S450_EN},
    {L"NEN-EN 1993-1-1:2006",            S235,           S450_EN},
    {L"BS EN 1993-1-1:2005",             S235,           S450_EN},
    {L"BS EN 1993-1-1:2005 (Fire)",      S235,           S450_EN},
    {L"SS EN 1993 - 1-3 : 2010",         S235,           S450_EN},
    {L"I.S. EN 1993-1-1: 2005",          S235,           S450_EN},
    {L"BS EN 1993-1-2:2005",             S235,           S450_EN},
    {L"SS EN 1993-1-1:2010",             S235,           S450_EN},
    {L"DIN EN 1993-1-1:2005",            S235,           S450_EN},
    {L"Hong Kong Code of Practice 2005", Q345,           Q345},
    {L"Hong Kong Code of Practice 2011", Q345,           Q345},
    {L"IS 800 : 1984",                   IS_FY250,       IS_FY250},
    {L"IS 800 : 2007",                   IS_E165,        IS_E450E},
};
// clang-format on

/// In Pa, before the material factor. Thickness and limits are compared as whole micrometres in
/// double precision, so that a thickness that is a limit, however it was worked out, is on it.
double BandStrength(const GradeFamily& family, const StrengthBands& bands, double thickness) {
    constexpr double kMicrometresPerMetre = 1e6;
    constexpr double kMicrometresPerMillimetre = 1e3;

    // A thickness of 0.016 becomes 16000, and so does a limit of 16, so the two compare as equal
    // despite binary rounding errors.
    const double t = std::round(thickness * kMicrometresPerMetre);
    for (const StrengthBand& band : bands) {
        // Tested before the comparison, so an open band takes even an infinite or NaN thickness. A
        // band that the row leaves out is open too, but with a strength of 0, and so ends the
        // search with 0.
        if (band.limit == StrengthBand::kNoLimit) return band.strength * family.pascalsPerUnit;
        const double limit = std::round(band.limit * kMicrometresPerMillimetre);
        if (family.bandsIncludeLimit ? t <= limit : t < limit) {
            return band.strength * family.pascalsPerUnit;
        }
    }
    // Reached only if all eight bands have a limit and none takes the thickness.
    return 0;
}

// The tolerance is absolute. Near 2.75e8 neighbouring doubles are about 6e-8 apart, so stresses of
// that size must match exactly; it gives leeway only to small values such as the material factor.
bool AreSame(double a, double b) {
    constexpr double kTolerance = 1e-10;
    return std::abs(a - b) < kTolerance;
}

}  // namespace

// Grades count from 0 and indices from 1. An unknown name gives -1 + 1 = 0, which the other
// constructor turns into `INVALID_GRADE`.
CSteelGradeImp::CSteelGradeImp(const CString& name, double userPy, double userPu, double userE,
                               double matFactor)
    : CSteelGradeImp(NameToGrade(name) + 1, userPy, userPu, userE, matFactor) {}

// The range is checked before the cast: 1 gives `USER_DEFINED` and 139 the last grade, while 0 and
// 140 give `INVALID_GRADE`.
CSteelGradeImp::CSteelGradeImp(int index, double userPy, double userPu, double userE,
                               double matFactor)
    : m_grade(1 <= index && index <= NumGrade() ? static_cast<SteelGrade>(index - 1)
                                                : INVALID_GRADE),
      m_userPy(userPy),
      m_userPu(userPu),
      m_userE(userE),
      m_matFactor(matFactor) {}

bool CSteelGradeImp::operator==(const CSteelGradeImp& other) const {
    if (m_grade != other.m_grade) return false;
    return m_grade != USER_DEFINED ||
           (AreSame(m_userPy, other.m_userPy) && AreSame(m_userPu, other.m_userPu) &&
            AreSame(m_userE, other.m_userE) && AreSame(m_matFactor, other.m_matFactor));
}

SteelGrade CSteelGradeImp::NameToGrade(const CString& name) {
    for (int number = 0; number < NumGrade(); ++number) {
        const auto grade = static_cast<SteelGrade>(number);
        // The search ascends, so if two grades shared a name, the lower number would win.
        if (name.CompareNoCase(Name(grade)) == 0 || name.CompareNoCase(SteelName(grade)) == 0) {
            return grade;
        }
    }
    // Grades I and II of this standard have the same strengths.
    return name.CompareNoCase(L"ASTM_A618II") == 0 ? ASTM_A618I : INVALID_GRADE;
}

CString CSteelGradeImp::Name(SteelGrade grade) {
    const GradeRow* row = FindGrade(grade);
    return row != nullptr ? row->name : kNoName;
}

CString CSteelGradeImp::SteelName(SteelGrade grade) {
    const GradeRow* row = FindGrade(grade);
    return row != nullptr && row->displayName != nullptr ? row->displayName : Name(grade);
}

std::vector<int> CSteelGradeImp::GetSteelGrades(CString designCode) {
    for (const CodeGrades& code : kCodeGrades) {
        if (designCode != code.designCode) continue;
        // Both ends count: "BS 5950-1:2000" runs from 1 to 5 and gives five grades.
        // `USER_DEFINED`, being 0, is in no run.
        std::vector<int> grades(code.last - code.first + 1);
        std::iota(grades.begin(), grades.end(), static_cast<int>(code.first));
        return grades;
    }
    return {};
}

// The user's strength holds for every thickness, so it is returned before any band is looked up.
double CSteelGradeImp::DesignStrength(double thickness) const {
    if (m_grade == USER_DEFINED) return m_userPy / m_matFactor;
    const GradeRow* row = FindGrade(m_grade);
    return row != nullptr ? BandStrength(row->family, row->design, thickness) / m_matFactor : 0;
}

double CSteelGradeImp::TensileStrength(double thickness) const {
    if (m_grade == USER_DEFINED) return m_userPu / m_matFactor;
    const GradeRow* row = FindGrade(m_grade);
    return row != nullptr ? BandStrength(row->family, row->tensile, thickness) / m_matFactor : 0;
}

// The material factor reduces strengths only, not the modulus.
double CSteelGradeImp::YoungsModulus() const {
    if (m_grade == USER_DEFINED) return m_userE;
    const GradeRow* row = FindGrade(m_grade);
    return row != nullptr ? row->family.youngsModulus : kModulusOfInvalidGrade;
}

// The grade is checked before the kind, so an invalid grade has no modulus symbol here, though
// `GetString` still writes one.
CString CSteelGradeImp::MatSymbol(int kind) const {
    const GradeRow* row = FindGrade(m_grade);
    if (row == nullptr) return kNoSymbol;
    switch (kind) {
        case MODULUS_SYMBOL:
            return kModulusSymbol;
        case DESIGN_SYMBOL:
            return row->family.designSymbol;
        case TENSILE_SYMBOL:
            return row->family.tensileSymbol;
        default:
            return kNoSymbol;
    }
}

CString CSteelGradeImp::GetString(const Util::CDesFormat& format, double thickness) const {
    constexpr double kThickElement = 0.1;  // m
    // Compares no thickness with 100 mm. A grade whose bands end before that counts as varying,
    // since its strength there is 0. The answer governs the tensile lines too.
    const bool varies = !AreSame(DesignStrength(0), DesignStrength(kThickElement));

    const auto line = [&](const CString& symbol, double stress, const CString& note) {
        return L'\t' + symbol + L" = " + format.Stress(stress) + note + L'\n';
    };
    const auto strengthLines = [&](SymbolKind kind, double thinnest, double atThickness) {
        CString lines = line(MatSymbol(kind), thinnest, varies ? L" (T=0)" : L"");
        if (varies && thickness > 0) {
            lines +=
                line(MatSymbol(kind), atThickness, L" (T= " + format.LengthSmall(thickness) + L")");
        }
        return lines;
    };
    return L"Steel grade: <b>" + Name() + L"</b>\n" +
           strengthLines(DESIGN_SYMBOL, DesignStrength(0), DesignStrength(thickness)) +
           line(kModulusSymbol, YoungsModulus(), L"") +
           strengthLines(TENSILE_SYMBOL, TensileStrength(0), TensileStrength(thickness));
}

}  // namespace Korva::Steel
