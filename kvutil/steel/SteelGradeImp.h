#pragma once

#include <vector>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"
#include "kvutil/units/DesFormat.h"

namespace Korva::Steel {

/// A grade of steel from the catalogue, or one that the user defines. Strengths and moduli are in
/// Pa and thicknesses in metres.
///
/// Plug-ins and stored files rely on every grade's number, name and values, so they never change.
/// An invalid grade is no error: it is named "<undefined>" and has no strength.
class KVUTIL_API CSteelGradeImp {
public:
    // clang-format off
    enum SteelGrade : int {
        INVALID_GRADE = -1,
        USER_DEFINED = 0,
        S235 = 1, S275, S355, S450, S460,
        S235_EN = 6, S275_EN, S355_EN, S450_EN,
        Q345 = 10,
        ASTM_A36 = 11, ASTM_A242_42, ASTM_A242_46, ASTM_A242_50, ASTM_A500B_CHS, ASTM_A500B_RHS,
        ASTM_A500C_CHS, ASTM_A500C_RHS, ASTM_A501, ASTM_A529_50, ASTM_A529_55, ASTM_A558,
        ASTM_A572_42, ASTM_A572_50, ASTM_A572_55, ASTM_A572_60, ASTM_A572_65, ASTM_A618I,
        ASTM_A618III, ASTM_A847, ASTM_A913_50, ASTM_A913_60, ASTM_A913_65, ASTM_A913_70, ASTM_A992,
        IS_E165 = 36, IS_E250, IS_E300, IS_E350, IS_E410, IS_E450D, IS_E450E, IS_FY250,
        AS1163_C450 = 44, AS1163_C350, AS1163_C250, AS1594_HA400, AS1594_HW350, AS1594_HA350,
        AS1594_HA300_1, AS1594_HA_HU300, AS1594_HA_HU250, AS1594_HA200, AS1594_HA4N, AS1594_HA3,
        AS1594_XF400, AS1594_XF300,
        AS3678_450 = 58, AS3678_400, AS3678_350, AS3678_WR350, AS3678_300, AS3678_250,
        AS3678_250L15, AS3678_200,
        AS3679_FLATS_400 = 66, AS3679_FLATS_350, AS3679_FLATS_300, AS3679_FLATS_250,
        AS3679_HOLLOW_400, AS3679_HOLLOW_350, AS3679_HOLLOW_300, AS3679_HOLLOW_250,
        G40_PLATE_260W = 74, G40_PLATE_300W, G40_PLATE_345WM, G40_PLATE_350W, G40_PLATE_380W,
        G40_PLATE_400W, G40_PLATE_450W, G40_PLATE_480W, G40_PLATE_550W, G40_PLATE_260WT,
        G40_PLATE_300WT, G40_PLATE_345WMT, G40_PLATE_350WT, G40_PLATE_400WT, G40_PLATE_450WT,
        G40_PLATE_480WT, G40_PLATE_550WT, G40_PLATE_350R, G40_PLATE_350A, G40_PLATE_400A,
        G40_PLATE_480A, G40_PLATE_550A, G40_PLATE_350AT, G40_PLATE_400AT, G40_PLATE_480AT,
        G40_PLATE_550AT, G40_PLATE_700Q, G40_PLATE_700QT,
        G40_ROLLED_260W = 102, G40_ROLLED_300W, G40_ROLLED_345WM, G40_ROLLED_350W, G40_ROLLED_380W,
        G40_ROLLED_400W, G40_ROLLED_480W, G40_ROLLED_260WT, G40_ROLLED_300WT, G40_ROLLED_345WMT,
        G40_ROLLED_350WT, G40_ROLLED_400WT, G40_ROLLED_480WT, G40_ROLLED_350R, G40_ROLLED_350A,
        G40_ROLLED_400A, G40_ROLLED_350AT, G40_ROLLED_400AT,
        G40_HOLLOW_300W = 120, G40_HOLLOW_350W, G40_HOLLOW_380W, G40_HOLLOW_400W, G40_HOLLOW_480W,
        G40_HOLLOW_550W, G40_HOLLOW_350WT, G40_HOLLOW_380WT, G40_HOLLOW_400WT, G40_HOLLOW_480WT,
        G40_HOLLOW_550WT, G40_HOLLOW_350A, G40_HOLLOW_400A, G40_HOLLOW_480A, G40_HOLLOW_550A,
        G40_HOLLOW_350AT, G40_HOLLOW_400AT, G40_HOLLOW_480AT, G40_HOLLOW_550AT,
    };
    // clang-format on

    /// S275, with a material factor of 1.
    CSteelGradeImp() = default;

    /// By name, as `NameToGrade` reads it, or by `Index`. The user's yield strength, ultimate
    /// strength and Young's modulus apply to `USER_DEFINED` alone.
    CSteelGradeImp(const CString& name, double userPy, double userPu, double userE,
                   double matFactor);
    CSteelGradeImp(int index, double userPy, double userPu, double userE, double matFactor);
    /// An enumerator would be taken for an index, and so give the grade before it.
    CSteelGradeImp(SteelGrade, double, double, double, double) = delete;

    /// The user's values and **the material factor** are compared for `USER_DEFINED` alone.
    bool operator==(const CSteelGradeImp& other) const;

    static constexpr int NumGrade() { return G40_HOLLOW_550AT + 1; }

    /// Reads either name of a grade, in any case but without surplus blanks.
    static SteelGrade NameToGrade(const CString& name);

    /// The name to store, such as "ASTM_A36", and the name to show, such as "ASTM A36".
    static CString Name(SteelGrade grade);
    static CString SteelName(SteelGrade grade);
    CString Name() const { return Name(m_grade); }
    CString SteelName() const { return SteelName(m_grade); }

    /// The grades, ascending, of the design code with exactly that name, such as "BS 5950-1:2000".
    static std::vector<int> GetSteelGrades(CString designCode);

    const SteelGrade& GetSteelGrade() const { return m_grade; }
    void SetSteelGrade(SteelGrade grade) { m_grade = grade; }
    bool IsValid() const { return 0 <= m_grade && m_grade < NumGrade(); }
    /// The grade counted from 1; 0 when it is invalid.
    int Index() const { return IsValid() ? m_grade + 1 : 0; }

    double GetUserPy() const { return m_userPy; }
    void SetUserPy(double strength) { m_userPy = strength; }
    double GetUserPu() const { return m_userPu; }
    void SetUserPu(double strength) { m_userPu = strength; }
    double GetUserE() const { return m_userE; }
    void SetUserE(double modulus) { m_userE = modulus; }
    double GetMatFactor() const { return m_matFactor; }
    void SetMatFactor(double factor) { m_matFactor = factor; }

    /// The strength of an element of that thickness, divided by the material factor. It is 0 beyond
    /// the grade's thickest band, and "Fy 250" has no tensile strength at all.
    ///
    /// The thickness is rounded to a whole micrometre. British, European, Chinese and American
    /// bands run to their limits and include them ("to 16 mm", "up to 0.75 in"); the others end
    /// below them, so a thickness on the limit of a band has the strength of the next ("below 20
    /// mm").
    double DesignStrength(double thickness) const;
    double TensileStrength(double thickness) const;

    double YoungsModulus() const;
    double ShearModulus() const { return YoungsModulus() / (2 * (1 + PoissonsRatio())); }
    double PoissonsRatio() const { return 0.3; }

    enum SymbolKind : int { MODULUS_SYMBOL = 0, DESIGN_SYMBOL = 1, TENSILE_SYMBOL = 2 };

    /// The symbol of the grade's standard, padded to three characters, such as "py " or "fy ".
    /// "Out Range" for an invalid grade or kind.
    CString MatSymbol(int kind) const;

    /// The grade in report mark-up: its strengths at no thickness and, if the design strength
    /// depends on it and it is above 0, at `thickness`.
    CString GetString(const Util::CDesFormat& format, double thickness) const;

private:
    SteelGrade m_grade = S275;
    double m_userPy = 2.75e8;
    double m_userPu = 4.3e8;
    double m_userE = 2.05e11;
    double m_matFactor = 1;
};

}  // namespace Korva::Steel
