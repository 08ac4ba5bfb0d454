#pragma once

#include <array>
#include <vector>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"
#include "kvutil/units/DesFormat.h"

namespace Korva::Steel {

/// What a design code finds when it checks one steel member: utilisations, flags and report text.
///
/// Utilisations only rise. Raising one also raises the combined and overall values above it and
/// sets the failure flags, so a plug-in never combines them itself. Every check, the overall one
/// included, passes at a utilisation of at most 1.0 and fails above it; NaN counts as infinity, and
/// so fails.
///
/// Local utilisations and verbose text are kept in slots, one for each sub-span: `IniDynaArray`
/// makes them and `SetCurSubSpan` chooses the one that is written to. Reading or writing a slot
/// that does not exist throws `std::out_of_range`.
class KVUTIL_API CMemberResult {
public:
    enum Flags : int {
        NOTIFY = 0x1,
        WARNING = 0x2,
        FAIL = 0x4,
        NOT_CHECKED = 0x8,
        FAIL_LOCAL = 0x10,
        FAIL_BUCKLE = 0x20,
        FAIL_BUCKLE_LAT_TORS = 0x100,
        FAIL_BUCKLE_AXIAL_MAJOR = 0x200,
        FAIL_BUCKLE_AXIAL_MINOR = 0x400,
        FAIL_LOCAL_AXIAL = 0x1000,
        FAIL_LOCAL_BENDING_MAJOR = 0x2000,
        FAIL_LOCAL_BENDING_MINOR = 0x4000,
        FAIL_LOCAL_SHEAR_MAJOR = 0x8000,
        FAIL_LOCAL_SHEAR_MINOR = 0x10000,
        FAIL_LOCAL_TORSION = 0x20000,
        INFO_LOCAL_SLENDER = 0x100000,
        INFO_LOCAL_SLENDER_WEB = 0x200000,
        INFO_LOCAL_SLENDER_FLANGE = 0x400000,
        INFO_MEMBER_SLENDER = 0x800000,
        FAIL_BUCKLE_AXIAL_TORSION = 0x1000000,
        FAIL_BUCKLE_AXIAL_FLEXURAL_TORSION = 0x2000000,
    };

    /// The actions that the member carries, which choose the lines of the summary.
    enum LoadFlags : int {
        LOAD_AXIAL = 1,
        LOAD_MAJOR = 2,  ///< bending and shear
        LOAD_MINOR = 4,
        LOAD_TORSION = 8,
        LOAD_ALL = LOAD_AXIAL | LOAD_MAJOR | LOAD_MINOR | LOAD_TORSION,
    };

    /// Has one slot, all the load flags and text enabled.
    CMemberResult();

    /// Starts again, but keeps the design format and whether text is enabled.
    void Clear();
    /// Empties the brief text and every verbose entry.
    void ClearStrings();

    /// Sets the number of slots; those that remain keep their contents.
    void IniDynaArray(int n);
    int CurSubSpan() const { return m_curSubSpan; }
    void SetCurSubSpan(int slot) { m_curSubSpan = slot; }

    const Util::CDesFormat& DesFormat() const { return m_format; }
    Util::CDesFormat& DesFormat() { return m_format; }
    void SetDesFormat(const Util::CDesFormat& format) { m_format = format; }

    int GetFlags() const { return m_flags; }
    /// Adds the more general flags too: `FAIL_LOCAL_AXIAL` brings `FAIL_LOCAL`, `FAIL`, `WARNING`
    /// and `NOTIFY`.
    void AddFlags(int flags);
    /// These two touch exactly the given bits.
    void SetFlags(int flags) { m_flags = flags; }
    void RemoveFlags(int flags) { m_flags &= ~flags; }
    /// Whether *all* the given bits are set.
    bool TestFlags(int flags) const { return (m_flags & flags) == flags; }
    /// False for a member that is merely `NOT_CHECKED`.
    bool HasFailed() const { return TestFlags(FAIL); }

    int GetLoadFlags() const { return m_loadFlags; }
    void SetLoadFlags(int flags) { m_loadFlags = flags; }
    void AddLoadFlags(int flags) { m_loadFlags |= flags; }
    void RemoveLoadFlags(int flags) { m_loadFlags &= ~flags; }
    /// Whether *any* of the given bits is set.
    bool TestLoadFlags(int flags) const { return (m_loadFlags & flags) != 0; }

    double UtilOverAll() const { return m_overall; }
    /// Above 1.0 sets `FAIL`, with `WARNING` and `NOTIFY`.
    void SetUtilOverAll(double u);

    double UtilLocalCombined(int i) const { return LocalUtil(Combined, i); }
    double UtilLocalAxial(int i) const { return LocalUtil(Axial, i); }
    double UtilLocalMomMajor(int i) const { return LocalUtil(MomMajor, i); }
    double UtilLocalMomMinor(int i) const { return LocalUtil(MomMinor, i); }
    double UtilLocalShearMajor(int i) const { return LocalUtil(ShearMajor, i); }
    double UtilLocalShearMinor(int i) const { return LocalUtil(ShearMinor, i); }
    double UtilLocalTorsion(int i) const { return LocalUtil(Torsion, i); }

    /// The greatest over the slots. `index` receives the first slot that has it, but is left alone
    /// when all are 0.
    double MaxUtilLocalCombined(int* index = nullptr) const { return MaxLocal(Combined, index); }
    double MaxUtilLocalAxial(int* index = nullptr) const { return MaxLocal(Axial, index); }
    double MaxUtilLocalMomMajor(int* index = nullptr) const { return MaxLocal(MomMajor, index); }
    double MaxUtilLocalMomMinor(int* index = nullptr) const { return MaxLocal(MomMinor, index); }
    double MaxUtilLocalShearMajor(int* index = nullptr) const {
        return MaxLocal(ShearMajor, index);
    }
    double MaxUtilLocalShearMinor(int* index = nullptr) const {
        return MaxLocal(ShearMinor, index);
    }
    double MaxUtilLocalTorsion(int* index = nullptr) const { return MaxLocal(Torsion, index); }

    /// These raise the current slot. Above 1.0 is a failure.
    void SetUtilLocalCombined(double u);
    void SetUtilLocalAxial(double u) { RaiseLocal(Axial, u, FAIL_LOCAL_AXIAL); }
    void SetUtilLocalMomMajor(double u) { RaiseLocal(MomMajor, u, FAIL_LOCAL_BENDING_MAJOR); }
    void SetUtilLocalMomMinor(double u) { RaiseLocal(MomMinor, u, FAIL_LOCAL_BENDING_MINOR); }
    void SetUtilLocalShearMajor(double u) { RaiseLocal(ShearMajor, u, FAIL_LOCAL_SHEAR_MAJOR); }
    void SetUtilLocalShearMinor(double u) { RaiseLocal(ShearMinor, u, FAIL_LOCAL_SHEAR_MINOR); }
    void SetUtilLocalTorsion(double u) { RaiseLocal(Torsion, u, FAIL_LOCAL_TORSION); }

    double UtilBucklingCombined() const { return m_buckling[BucklingCombined]; }
    double UtilBucklingLT() const { return m_buckling[LateralTorsional]; }
    double UtilBucklingAxialMajor() const { return m_buckling[AxialMajor]; }
    double UtilBucklingAxialMinor() const { return m_buckling[AxialMinor]; }
    double UtilBucklingAxialTorsion() const { return m_buckling[AxialTorsion]; }
    double UtilBucklingAxialFlexuralTorsion() const { return m_buckling[AxialFlexuralTorsion]; }

    /// Above 1.0 is a failure.
    void SetUtilBucklingCombined(double u);
    void SetUtilBucklingLT(double u);
    void SetUtilBucklingAxialMajor(double u);
    void SetUtilBucklingAxialMinor(double u);
    void SetUtilBucklingAxialTorsion(double u);
    void SetUtilBucklingAxialFlexuralTorsion(double u);

    /// Plus infinity for NaN; any other value as it is.
    static double InfinitiseNANs(double value);

    /// Disabling replaces the texts by a note that they are not stored, and nothing more is added
    /// or indented until text is enabled again.
    void EnableText(bool on);
    bool TextEnabled() const { return m_textEnabled; }
    /// False for null.
    static bool TextEnabled(const CMemberResult* result) {
        return result != nullptr && result->TextEnabled();
    }

    /// Append report mark-up, indenting each line (see `CResultIndentBoth`). The caller supplies
    /// the line feeds. Verbose text goes to the current slot.
    void AddBrief(const CString& text);
    void AddVerbose(const CString& text);
    void AddBoth(const CString& text);

    /// Puts `indent` tabs after every line feed but a final one, and with `indentFirst` at the
    /// start too.
    static CString Tabify(const CString& text, const int& indent, bool indentFirst);

    CString GetBrief() const { return m_brief; }
    /// The text of all the slots, in order.
    CString GetVerbose() const;

    /// The verbose text that matters most, in this order, on which plug-ins rely:
    /// 1. slot 0;
    /// 2. in ascending order, each slot in which one of the local checks has a maximum above 1.0,
    ///    or else the slot of the greatest combined utilisation;
    /// 3. with `IncBuckChk`, the slot of the buckling check.
    /// A slot that is named under more than one of these is repeated.
    CString GetCritical() const;

    bool IncBuckChk() const { return m_includeBuckling; }
    void SetIncBuckChk(bool include) { m_includeBuckling = include; }
    /// Whether the buckling check's text is in the last slot, as at first, or in slot 1.
    void SetLocalFirst(bool localFirst) { m_localFirst = localFirst; }

    /// The utilisations and the flags, in report mark-up. Exactly the utilisations that fail are
    /// marked, in red.
    CString GetSummary() const;

    /// Has the greater of each pair of utilisations, the flags of both, and the texts of `other`
    /// after those of this result, in this result's slots. The load flags are those of `other`, and
    /// `IncBuckChk` and `SetLocalFirst` are on again. If either has text disabled then so has the
    /// sum, and its current slot is 0.
    CMemberResult operator+(const CMemberResult& other) const;
    CMemberResult& operator+=(const CMemberResult& other) { return *this = *this + other; }

    /// Compares everything but the current slot and the three switches.
    bool operator==(const CMemberResult& other) const;

private:
    friend class CCodeShare;
    friend class CResultIndentBoth;
    friend class CResultIndentBrief;
    friend class CResultIndentVerbose;

    enum LocalCheck {
        Combined,
        Axial,
        MomMajor,
        MomMinor,
        ShearMajor,
        ShearMinor,
        Torsion,
        NumLocalChecks
    };
    enum BucklingCheck {
        BucklingCombined,
        LateralTorsional,
        AxialMajor,
        AxialMinor,
        AxialTorsion,
        AxialFlexuralTorsion,
        NumBucklingChecks
    };

    /// Whether a utilisation fails its check: above 1.0, or NaN.
    static bool Fails(double u);
    CString UtilisationText(double u) const;

    double LocalUtil(LocalCheck check, int slot) const;
    double MaxLocal(LocalCheck check, int* slot) const;
    void RaiseLocal(LocalCheck check, double u, Flags failure);
    void RaiseAxialBuckling(BucklingCheck check, double u, Flags failure);

    void ReallyAddBrief(const CString& text);
    void ReallyAddVerbose(const CString& text);
    void JoinTexts(const CMemberResult& left, const CMemberResult& right);

    void PushIndentBrief(int tabs);
    void PushIndentVerbose(int tabs);
    void PushIndentBoth(int tabs);
    int PopIndentBrief();
    int PopIndentVerbose();
    void PopIndentBoth();
    int GetIndentBrief() const;
    int GetIndentVerbose() const;
    void ClearIndentBrief() { m_briefIndents.clear(); }
    void ClearIndentVerbose() { m_verboseIndents.clear(); }
    void ClearIndentBoth();

    int m_loadFlags = LOAD_ALL;
    int m_flags = 0;
    bool m_textEnabled = true;
    int m_curSubSpan = 0;
    bool m_localFirst = true;
    bool m_includeBuckling = true;
    double m_overall = 0;
    std::array<std::vector<double>, NumLocalChecks> m_local;
    std::array<double, NumBucklingChecks> m_buckling{};
    Util::CDesFormat m_format;
    CString m_brief;
    std::vector<CString> m_verbose;
    std::vector<int> m_briefIndents;
    std::vector<int> m_verboseIndents;
};

/// While one lives, the brief and the verbose text of a result, which may be null, are indented by
/// one more tab.
class KVUTIL_API CResultIndentBoth {
public:
    explicit CResultIndentBoth(CMemberResult* result);
    CResultIndentBoth(const CResultIndentBoth&) = delete;
    CResultIndentBoth& operator=(const CResultIndentBoth&) = default;
    ~CResultIndentBoth();

private:
    CMemberResult* m_result;
};

/// The same for the brief text alone.
class KVUTIL_API CResultIndentBrief {
public:
    explicit CResultIndentBrief(CMemberResult* result);
    CResultIndentBrief(const CResultIndentBrief&) = delete;
    CResultIndentBrief& operator=(const CResultIndentBrief&) = default;
    ~CResultIndentBrief();

private:
    CMemberResult* m_result;
};

/// The same for the verbose text alone.
class KVUTIL_API CResultIndentVerbose {
public:
    explicit CResultIndentVerbose(CMemberResult* result);
    CResultIndentVerbose(const CResultIndentVerbose&) = delete;
    CResultIndentVerbose& operator=(const CResultIndentVerbose&) = default;
    ~CResultIndentVerbose();

private:
    CMemberResult* m_result;
};

}  // namespace Korva::Steel
