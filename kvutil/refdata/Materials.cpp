/*
 * Holds the property tables of fabrics, glasses and timbers and reads single figures from them.
 * Each accessor passes its table and a grade counted from 1 to Row, which returns a zeroed row for
 * a number outside the table. The shear stiffness of fabric and glass is computed from other
 * columns, whereas timber has its own column for it. Nothing here changes at run time.
 */
#include "kvutil/refdata/Materials.h"

#include <iterator>

namespace Korva::Util {
namespace {

// The defaults make up the row for an unknown grade. The name defaults to an empty literal and not
// to null, so that it can be turned into a CString like any other.
struct FabricGrade {
    const wchar_t* name = L"";
    double eWarp = 0, eFill = 0, nuFw = 0, nuWf = 0, density = 0;
};

struct GlassGrade {
    const wchar_t* name = L"";
    double e = 0, nu = 0, rho = 0, alpha = 0;
};

struct TimberGrade {
    const wchar_t* name = L"";
    double e = 0, g = 0, rho = 0, fmk = 0;
};

// clang-format off
constexpr FabricGrade kFabrics[] = {
    // name                 eWarp    eFill    nuFw  nuWf  density
    {L"Taconic Solus 1120", 960700,  371700,  1.87, 0.57, 1.1},
    {L"Taconic Solus 1300", 1229300, 416700,  2.02, 0.5,  1.335},
    {L"Taconic Solus 1410", 2246900, 1161700, 1.36, 0.6,  1.44},
    {L"Ferrari 702T",       592000,  342900,  1.01, 0.35, 0.75},
    {L"Ferrari 1002T",      772800,  463000,  0.98, 0.37, 1.05},
    {L"Ferrari 1202T",      877900,  506000,  0.79, 0.42, 1.05},
    {L"Ferrari 1502T",      1192200, 536100,  1.59, 0.37, 1.5},
    {L"Verseidag B15059",   755500,  356200,  1.78, 0.58, 0},
    {L"Verseidag B15089",   852200,  341500,  1.91, 0.54, 0},
    {L"Verseidag B6853",    825700,  341600,  1.2,  0.38, 0},
};

// A grade is just the row's place, so new rows belong at the end: one put first would make
// soda-lime grade 2 for every caller that keeps the number.
constexpr GlassGrade kGlasses[] = {
    // name           E       nu    rho   alpha
    {L"Soda-lime",    7.0e10, 0.22, 2500, 9.0e-6},
    {L"Borosilicate", 6.4e10, 0.2,  2230, 3.25e-6},
};

// The figure in a class name is its bending strength in MPa, so C24 has an fmk of 2.4e7 Pa. D30,
// the first of the D classes, is grade 13.
constexpr TimberGrade kTimbers[] = {
    // name         E        G       rho   fmk
    {L"EN 338 C14", 7.0e9,   4.4e8,  350,  1.4e7},
    {L"EN 338 C16", 8.0e9,   5.0e8,  370,  1.6e7},
    {L"EN 338 C18", 9.0e9,   5.6e8,  380,  1.8e7},
    {L"EN 338 C20", 9.5e9,   5.9e8,  390,  2.0e7},
    {L"EN 338 C22", 1.0e10,  6.3e8,  410,  2.2e7},
    {L"EN 338 C24", 1.1e10,  6.9e8,  420,  2.4e7},
    {L"EN 338 C27", 1.15e10, 7.2e8,  450,  2.7e7},
    {L"EN 338 C30", 1.2e10,  7.5e8,  460,  3.0e7},
    {L"EN 338 C35", 1.3e10,  8.1e8,  480,  3.5e7},
    {L"EN 338 C40", 1.4e10,  8.8e8,  500,  4.0e7},
    {L"EN 338 C45", 1.5e10,  9.4e8,  520,  4.5e7},
    {L"EN 338 C50", 1.6e10,  1.0e9,  550,  5.0e7},
    {L"EN 338 D30", 1.1e10,  6.9e8,  640,  3.0e7},
    {L"EN 338 D35", 1.2e10,  7.5e8,  670,  3.5e7},
    {L"EN 338 D40", 1.3e10,  8.1e8,  700,  4.0e7},
    {L"EN 338 D50", 1.4e10,  8.8e8,  780,  5.0e7},
    {L"EN 338 D60", 1.7e10,  1.06e9, 840,  6.0e7},
    {L"EN 338 D70", 2.0e10,  1.25e9, 1080, 7.0e7},
};
// clang-format on

constexpr double kWarpToShearStiffness = 20;
constexpr double kTimberExpansion = 2.8e-6;

// The compiler deduces count from the table, so the upper limit follows when rows are added. Grade
// 1 reads index 0.
template <class Grade, int count>
Grade Row(const Grade (&table)[count], int grade) {
    return grade >= 1 && grade <= count ? table[grade - 1] : Grade();
}

}  // namespace

// clang-format off
int CFabric::NumGrade()            { return std::ssize(kFabrics); }
CString CFabric::Name(int grade)   { return Row(kFabrics, grade).name; }
double CFabric::Ewarp(int grade)   { return Row(kFabrics, grade).eWarp; }
double CFabric::Efill(int grade)   { return Row(kFabrics, grade).eFill; }
double CFabric::Nu_fw(int grade)   { return Row(kFabrics, grade).nuFw; }
double CFabric::Nu_wf(int grade)   { return Row(kFabrics, grade).nuWf; }
// Grade 1 gives 960700 / 20 = 48035; an unknown grade gives 0 / 20 = 0.
double CFabric::G(int grade)       { return Ewarp(grade) / kWarpToShearStiffness; }
double CFabric::Density(int grade) { return Row(kFabrics, grade).density; }

int CGlass::NumGrade()             { return std::ssize(kGlasses); }
CString CGlass::Name(int grade)    { return Row(kGlasses, grade).name; }
double CGlass::E(int grade)        { return Row(kGlasses, grade).e; }
double CGlass::Nu(int grade)       { return Row(kGlasses, grade).nu; }
// The relation for an isotropic material: soda-lime gives 7.0e10 / 2.44, about 2.87e10 Pa. For an
// unknown grade the divisor is 2, so the result is 0 and not NaN.
double CGlass::G(int grade)        { return E(grade) / (2 * (1 + Nu(grade))); }
double CGlass::Rho(int grade)      { return Row(kGlasses, grade).rho; }
double CGlass::Alpha(int grade)    { return Row(kGlasses, grade).alpha; }

int CTimber::NumGrade()            { return std::ssize(kTimbers); }
CString CTimber::Name(int grade)   { return Row(kTimbers, grade).name; }
double CTimber::E(int grade)       { return Row(kTimbers, grade).e; }
// Tabulated, since wood is not isotropic: for C24, E is about 16 times G, which the formula used
// for glass cannot give.
double CTimber::G(int grade)       { return Row(kTimbers, grade).g; }
double CTimber::Rho(int grade)     { return Row(kTimbers, grade).rho; }
double CTimber::Fmk(int grade)     { return Row(kTimbers, grade).fmk; }
double CTimber::Alpha(int)         { return kTimberExpansion; }
// clang-format on

}  // namespace Korva::Util
