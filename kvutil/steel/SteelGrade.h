/*
 * Wraps a steel grade in a value type that hands its calls on to a `CSteelGradeImp` held on the
 * heap. The static functions go to the static ones of that class and need no object, while the
 * others read or change the state of the held object. Copying a grade copies that state, so a
 * later change to one copy does not show in the other.
 */
#pragma once

#include <memory>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"
#include "kvutil/steel/SteelGradeImp.h"
#include "kvutil/units/DesFormat.h"

namespace Korva::Steel {

/// The grade of steel that hosts and plug-ins pass to each other: a value that owns a
/// `CSteelGradeImp`, where each operation is described.
class KVUTIL_API CSteelGrade {
public:
    using SteelGrade = CSteelGradeImp::SteelGrade;

    CSteelGrade();
    CSteelGrade(const CString& name, double userPy, double userPu, double userE, double matFactor);
    CSteelGrade(int index, double userPy, double userPu, double userE, double matFactor);
    // Refuses a `SteelGrade` as the first argument at compile time, so that it cannot slip into
    // the `int` overload and be taken for an index.
    CSteelGrade(SteelGrade, double, double, double, double) = delete;
    CSteelGrade(const CSteelGrade& other);
    CSteelGrade& operator=(const CSteelGrade& other);
    ~CSteelGrade();

    // Compares the held objects, not the pointers, which differ between any two grades.
    bool operator==(const CSteelGrade& other) const { return *m_imp == *other.m_imp; }

    static constexpr int NumGrade() { return CSteelGradeImp::NumGrade(); }
    static SteelGrade NameToGrade(const CString& name) { return CSteelGradeImp::NameToGrade(name); }
    static CString Name(SteelGrade grade) { return CSteelGradeImp::Name(grade); }
    static CString SteelName(SteelGrade grade) { return CSteelGradeImp::SteelName(grade); }
    CString Name() const { return m_imp->Name(); }
    CString SteelName() const { return m_imp->SteelName(); }

    // Hands out a reference, so a caller that needs the grade after this object is gone must copy
    // it.
    const SteelGrade& GetSteelGrade() const { return m_imp->GetSteelGrade(); }
    void SetSteelGrade(SteelGrade grade) { m_imp->SetSteelGrade(grade); }
    bool IsValid() const { return m_imp->IsValid(); }
    int Index() const { return m_imp->Index(); }

    double GetUserPy() const { return m_imp->GetUserPy(); }
    void SetUserPy(double strength) { m_imp->SetUserPy(strength); }
    double GetUserPu() const { return m_imp->GetUserPu(); }
    void SetUserPu(double strength) { m_imp->SetUserPu(strength); }
    double GetUserE() const { return m_imp->GetUserE(); }
    void SetUserE(double modulus) { m_imp->SetUserE(modulus); }
    double GetMatFactor() const { return m_imp->GetMatFactor(); }
    void SetMatFactor(double factor) { m_imp->SetMatFactor(factor); }

    double DesignStrength(double thickness) const { return m_imp->DesignStrength(thickness); }
    double TensileStrength(double thickness) const { return m_imp->TensileStrength(thickness); }
    double YoungsModulus() const { return m_imp->YoungsModulus(); }
    double ShearModulus() const { return m_imp->ShearModulus(); }
    double PoissonsRatio() const { return m_imp->PoissonsRatio(); }

    CString GetString(const Util::CDesFormat& format, double thickness) const {
        return m_imp->GetString(format, thickness);
    }

private:
    // Every constructor fills this, and because the copy operations are declared, no move
    // operations are generated: moving from a grade copies it and leaves the source with its own
    // object. The forwarding calls rely on that and do not test for null.
    std::unique_ptr<CSteelGradeImp> m_imp;  ///< never null
};

}  // namespace Korva::Steel
