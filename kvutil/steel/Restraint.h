#pragma once

#include <vector>

#include "kvutil/Export.h"
#include "kvutil/algebra/Vector.h"
#include "kvutil/platform/CString.h"
#include "kvutil/units/DesFormat.h"

namespace Korva::Data {

/// The level of a section from which the height of a load is measured.
enum LoadPos : int { SHR_CENTRE = 0, TOP_FLANGE = 1, BOT_FLANGE = 2 };

/// The name of the enumerator; empty for any other value.
KVUTIL_API CString LoadPosString(LoadPos position);

/// Reads the name or the number of an enumerator, in any case. A blank text gives `fallback`; any
/// other throws `std::runtime_error`.
KVUTIL_API LoadPos LoadPosID(CString text, LoadPos fallback);

/// How a steel member is held at a point or along a stretch, where its load acts and, optionally,
/// the forces and moments there.
///
/// Some bits imply others: two flanges held laterally cannot twist. A restraint stores only what it
/// is given, and its *consistent form* has the implied bits too. An operation with a `consistent`
/// argument looks at that form when it is true, and never changes the restraint.
class KVUTIL_API CRestraint {
public:
    /// Flange 1 is the top flange and flange 2 the bottom one. The compression and tension flanges
    /// are the same two, named by the sign of My. Warping is rotation of a flange on plan.
    enum Bits : int {
        F1L = 0x1,        ///< flange 1, lateral
        F2L = 0x2,        ///< flange 2, lateral
        F1W = 0x4,        ///< flange 1, warping
        F2W = 0x8,        ///< flange 2, warping
        F1P = 0x10,       ///< flange 1, warping in part
        F2P = 0x20,       ///< flange 2, warping in part
        TR = 0x40,        ///< torsion
        TP = 0x80,        ///< torsion in part
        TF = 0x100,       ///< torsion by friction or bearing
        FCL = 0x200,      ///< compression flange, lateral
        FTL = 0x400,      ///< tension flange, lateral
        FCW = 0x800,      ///< compression flange, warping
        FTW = 0x1000,     ///< tension flange, warping
        FCP = 0x2000,     ///< compression flange, warping in part
        FTP = 0x4000,     ///< tension flange, warping in part
        MAJR = 0x10000,   ///< rotation about the major axis
        MAJP = 0x20000,   ///< rotation about the major axis, in part
        MINR = 0x40000,   ///< rotation about the minor axis
        MINP = 0x80000,   ///< rotation about the minor axis, in part
        MINV = 0x100000,  ///< minor-axis shear
        MAJV = 0x200000,  ///< major-axis shear
        CA = 0x1000000,   ///< part A is connected
        CB = 0x2000000,   ///< part B is connected

        // The presets.
        FREE = 0,
        PINNED = F1L | F2L | TR | MINV | MAJV,
        ENCASTRE = PINNED | F1W | F2W | F1P | F2P | TP | TF | MAJR | MAJP | MINR | MINP,
        FULL_ROTATIONAL = F1L | F1W | F2W | TR | MAJR | MINV | MAJV,
        PARTIAL_ROTATIONAL = F1L | F1P | F2P | TR | MAJP | MINV | MAJV,
        TOP_FLANGE_LATERAL = F1L,
        BOTTOM_FLANGE_LATERAL = F2L,
        TOP_AND_BOTTOM_FLANGE_LATERAL = F1L | F2L | TR | FCL | FTL | MINV,

        /// Every bit above. The other bits of the word are kept and compared, but mean nothing.
        ALL_RESTRAINTS = ENCASTRE | FCL | FTL | FCW | FTW | FCP | FTP | CA | CB,
    };

    CRestraint() = default;
    CRestraint(int flags, LoadPos position, double height)
        : m_flags(flags), m_loadPos(position), m_loadHeight(height) {}

    /// Compares the bits in their consistent form, the load heights to one part in 100,000 and
    /// everything else exactly.
    bool operator==(const CRestraint& other) const;

    void Clear() { *this = CRestraint(); }

    int RestFlag() const { return m_flags; }
    void SetRestFlag(int flags) { m_flags = flags; }
    void Add(int bits) { m_flags |= bits; }
    void Remove(int bits) { m_flags &= ~bits; }

    /// These replace the bits of `ALL_RESTRAINTS` and leave everything else.
    void SetPreset(int value) { m_flags = (m_flags & ~ALL_RESTRAINTS) | value; }
    void SetFree() { SetPreset(FREE); }
    void SetEnc() { SetPreset(ENCASTRE); }

    LoadPos RefLoadHeight() const { return m_loadPos; }
    void SetRefLoadHeight(LoadPos position) { m_loadPos = position; }

    /// The height of the load above `RefLoadHeight`, in metres.
    double LoadHeight() const { return m_loadHeight; }
    void SetLoadHeight(double height) { m_loadHeight = height; }
    bool IsDestabilized() const { return m_loadHeight > 0; }
    bool IsStabilized() const { return m_loadHeight < 0; }

    /// With `useMomentSign`, a My of 1 N m or more makes flange 2 the compression flange and one of
    /// -1 N m or less flange 1; a smaller one, as rounding leaves it, names neither.
    void SetForcesAndMoments(const Vec3<double>& forces, const Vec3<double>& moments,
                             bool useMomentSign);
    /// False when none have been set; the arguments then receive zeros and true.
    bool GetForcesAndMoments(Vec3<double>& forces, Vec3<double>& moments,
                             bool& useMomentSign) const;
    void ClearForcesAndMoments() { m_actions = {}; }

    /// Whether every bit of `mask` is set.
    bool IsRestrained(unsigned mask, bool consistent) const;
    /// Whether no restraint of `mask` is set.
    bool IsFree(unsigned mask, bool consistent) const;
    bool IsEnc(bool consistent) const { return IsRestrained(ENCASTRE, consistent); }
    /// Whether this is the preset and no more: no forces, and the load at the shear centre.
    bool IsPreset(unsigned value) const;

    /// Adds every bit that the others imply.
    void MakeConsistent() { m_flags = ConsistentFlags(); }

    /// Turns the member over: flanges 1 and 2 change places, and Fz, Mx and My change sign. The
    /// load position and height stay.
    void MirrorMajorAxis();

    /// The presets to offer in a list, "Free" first.
    static std::vector<CString> PresetStrings();

    /// The restraint code: the name of a preset, or groups of letters such as "F12LW TR MAJV". It
    /// ends in " *" under a destabilising load. `SetDescription` reads it back to the same bits in
    /// their consistent form, so "Fixed" is written only without `CA` and `CB`, and `TP` and `TF`
    /// are both named ("TP TF") where both are held without `TR`.
    CString Description(bool consistent) const;
    /// The code to show to a user, which is the same text.
    CString UserDescription(bool consistent) const { return Description(consistent); }

    /// Replaces the whole restraint by a code, in any case and with blanks or commas between its
    /// groups. Takes all that `Description` writes, but "*" is passed over: the load height becomes
    /// 0. False, with nothing changed, for a text that is no code.
    bool SetDescription(const CString& text);

    /// A list of the restraints in report mark-up. It always shows the consistent form.
    CString GetString(const Util::CDesFormat& format, bool consistent) const;

private:
    struct Actions {
        Vec3<double> forces;
        Vec3<double> moments;
        bool useMomentSign = true;
        bool present = false;

        bool operator==(const Actions&) const = default;
    };

    int ConsistentFlags() const;
    unsigned Flags(bool consistent) const;
    bool SetDescriptionFragment(const CString& fragment);
    static void SwapBits(unsigned& flags, unsigned a, unsigned b);

    int m_flags = FREE;
    LoadPos m_loadPos = SHR_CENTRE;
    double m_loadHeight = 0;
    Actions m_actions;
};

}  // namespace Korva::Data
