#include "kvutil/steel/Restraint.h"

#include <algorithm>
#include <cmath>

#include "kvutil/steel/private/Bits.h"
#include "kvutil/steel/private/Flanges.h"

namespace Korva::Data {
namespace {

using enum CRestraint::Bits;

struct Implication {
    int given;
    int implied;
};

/// A section that can neither move sideways nor twist.
constexpr int kSectionHeld = F1L | F2L | FCL | FTL | MINV | TR;

// clang-format off
constexpr Implication kImplications[] = {
    // Full restraint includes partial restraint.
    {F1W,       F1P},
    {F2W,       F2P},
    {FCW,       FCP},
    {FTW,       FTP},
    {TR,        TP | TF},
    {MAJR,      MAJP},
    {MINR,      MINP},
    // Both flanges hold the section, and so does any lateral restraint together with torsion.
    {F1L | F2L, kSectionHeld},
    {FCL | FTL, kSectionHeld},
    {TR | F1L,  kSectionHeld},
    {TR | F2L,  kSectionHeld},
    {TR | FCL,  kSectionHeld},
    {TR | FTL,  kSectionHeld},
    {TR | MINV, kSectionHeld},
    // What holds for both flanges holds under both pairs of names.
    {F1W | F2W, FCW | FTW},
    {FCW | FTW, F1W | F2W},
    {F1P | F2P, FCP | FTP},
    {FCP | FTP, F1P | F2P},
};
// clang-format on

/// `a` and `b` are two names of one flange, so each gets the restraints of the other.
int Identify(int flags, const Flange& a, const Flange& b) {
    for (const auto restraint : kFlangeRestraints) {
        const int both = a.*restraint | b.*restraint;
        if (HasAny(flags, both)) flags |= both;
    }
    return flags;
}

/// A moment below 1 N m, such as rounding leaves where the moment passes through 0, names no
/// compression flange: its sign says nothing of how the member bends.
int IdentifyFlanges(int flags, double majorMoment) {
    constexpr double kNegligibleMoment = 1.0;  // N m
    if (majorMoment >= kNegligibleMoment) {
        flags = Identify(flags, kBottomFlange, kCompressionFlange);
        flags = Identify(flags, kTopFlange, kTensionFlange);
    } else if (majorMoment <= -kNegligibleMoment) {
        flags = Identify(flags, kTopFlange, kCompressionFlange);
        flags = Identify(flags, kBottomFlange, kTensionFlange);
    }
    return flags;
}

bool SameHeight(double a, double b) {
    constexpr double kNoHeight = 1e-10;
    constexpr double kRelativeTolerance = 1e-5;
    if (a == b || (std::abs(a) < kNoHeight && std::abs(b) < kNoHeight)) return true;
    return std::abs(a - b) / std::max(std::abs(a), std::abs(b)) < kRelativeTolerance;
}

}  // namespace

bool CRestraint::operator==(const CRestraint& other) const {
    return m_loadPos == other.m_loadPos && SameHeight(m_loadHeight, other.m_loadHeight) &&
           m_actions == other.m_actions && ConsistentFlags() == other.ConsistentFlags();
}

void CRestraint::SetForcesAndMoments(const Vec3<double>& forces, const Vec3<double>& moments,
                                     bool useMomentSign) {
    m_actions = {forces, moments, useMomentSign, true};
}

bool CRestraint::GetForcesAndMoments(Vec3<double>& forces, Vec3<double>& moments,
                                     bool& useMomentSign) const {
    forces = m_actions.forces;
    moments = m_actions.moments;
    useMomentSign = m_actions.useMomentSign;
    return m_actions.present;
}

bool CRestraint::IsRestrained(unsigned mask, bool consistent) const {
    return (Flags(consistent) & mask) == mask;
}

bool CRestraint::IsFree(unsigned mask, bool consistent) const {
    return (Flags(consistent) & mask & ALL_RESTRAINTS) == 0;
}

bool CRestraint::IsPreset(unsigned value) const {
    return *this == CRestraint(static_cast<int>(value), SHR_CENTRE, 0);
}

void CRestraint::MirrorMajorAxis() {
    unsigned flags = Flags(false);
    for (const auto restraint : kFlangeRestraints) {
        SwapBits(flags, kTopFlange.*restraint, kBottomFlange.*restraint);
    }
    m_flags = static_cast<int>(flags);

    m_actions.forces.z = -m_actions.forces.z;
    m_actions.moments.x = -m_actions.moments.x;
    m_actions.moments.y = -m_actions.moments.y;
}

int CRestraint::ConsistentFlags() const {
    int flags = m_flags;
    int before = 0;
    do {
        before = flags;
        if (m_actions.useMomentSign) flags = IdentifyFlanges(flags, m_actions.moments.y);
        for (const Implication& rule : kImplications) {
            if (HasAll(flags, rule.given)) flags |= rule.implied;
        }
    } while (flags != before);
    return flags;
}

unsigned CRestraint::Flags(bool consistent) const {
    return static_cast<unsigned>(consistent ? ConsistentFlags() : m_flags);
}

void CRestraint::SwapBits(unsigned& flags, unsigned a, unsigned b) {
    if (((flags & a) != 0) != ((flags & b) != 0)) flags ^= a | b;
}

}  // namespace Korva::Data
