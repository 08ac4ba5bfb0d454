/*
 * Keeps the utilisations and flags of a member check in step as values rise. A specific setter
 * raises its own value, hands it to the combined value of its group, and that hands it to the
 * overall one; each level adds its own failure flag. A value no greater than the stored one stops
 * there, so it does not bring back a flag that was removed. Local setters write the slot chosen
 * beforehand with `SetCurSubSpan`. Adding two results merges them value by value and leaves the
 * texts to `JoinTexts`.
 */
#include "kvutil/steel/MemberResult.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "kvutil/algebra/Scalar.h"
#include "kvutil/steel/private/Bits.h"

namespace Korva::Steel {
namespace {

using enum CMemberResult::Flags;

constexpr int kLocalFailures = FAIL_LOCAL_AXIAL | FAIL_LOCAL_BENDING_MAJOR |
                               FAIL_LOCAL_BENDING_MINOR | FAIL_LOCAL_SHEAR_MAJOR |
                               FAIL_LOCAL_SHEAR_MINOR | FAIL_LOCAL_TORSION;
constexpr int kBucklingFailures = FAIL_BUCKLE_LAT_TORS | FAIL_BUCKLE_AXIAL_MAJOR |
                                  FAIL_BUCKLE_AXIAL_MINOR | FAIL_BUCKLE_AXIAL_TORSION |
                                  FAIL_BUCKLE_AXIAL_FLEXURAL_TORSION;

struct Escalation {
    int anyOf;
    int brings;
};

// In order: each row sees what the rows above it have brought.
// clang-format off
constexpr Escalation kEscalations[] = {
    {kLocalFailures,                                     FAIL_LOCAL},
    {kBucklingFailures,                                  FAIL_BUCKLE},
    {FAIL_LOCAL | FAIL_BUCKLE,                           FAIL},
    {FAIL | INFO_MEMBER_SLENDER,                         WARNING},
    {INFO_LOCAL_SLENDER_WEB | INFO_LOCAL_SLENDER_FLANGE, INFO_LOCAL_SLENDER},
    {WARNING | INFO_LOCAL_SLENDER,                       NOTIFY},
};
// clang-format on

/// Whether `u` was greater than `stored`, which it then replaces.
bool Raise(double& stored, double u) {
    // NaN must become infinity before the comparison: `NaN <= stored` is false, so NaN would be
    // stored, and any later number would then replace it and hide the failure.
    u = CMemberResult::InfinitiseNANs(u);
    if (u <= stored) return false;
    stored = u;
    return true;
}

/// At the length of the longer.
std::vector<double> ElementwiseMax(std::vector<double> a, const std::vector<double>& b) {
    // The added elements are 0, so every index of `b` exists in `a`.
    a.resize(std::max(a.size(), b.size()));
    for (std::size_t i = 0; i < b.size(); ++i) {
        a[i] = std::max(a[i], b[i]);
    }
    return a;
}

}  // namespace

CMemberResult::CMemberResult() {
    // Gives slot 0, the initial current slot, somewhere to write before `IniDynaArray` is called.
    IniDynaArray(1);
}

void CMemberResult::Clear() {
    // Everything else returns to its initial state, including the single slot, so `IniDynaArray`
    // is needed again for a member with several sub-spans.
    CMemberResult fresh;
    fresh.m_format = m_format;
    fresh.m_textEnabled = m_textEnabled;
    *this = std::move(fresh);
}

void CMemberResult::IniDynaArray(int n) {
    // A negative count is taken as 0. The current slot is not adjusted: after shrinking from 3
    // slots to 2, a local write with slot 2 still current throws.
    const auto slots = static_cast<std::size_t>(std::max(n, 0));
    for (std::vector<double>& utilisations : m_local) {
        utilisations.resize(slots);
    }
    m_verbose.resize(slots);
}

// Only the incoming bits are escalated, in one pass. `INFO_MEMBER_SLENDER`, 0x800000, gains
// `WARNING` to give 0x800002, then `NOTIFY` to give 0x800003, without `FAIL`.
void CMemberResult::AddFlags(int flags) {
    for (const Escalation& step : kEscalations) {
        if (HasAny(flags, step.anyOf)) flags |= step.brings;
    }
    m_flags |= flags;
}

double CMemberResult::InfinitiseNANs(double value) {
    return std::isnan(value) ? Infinity() : value;
}

bool CMemberResult::Fails(double u) {
    // Negated so that NaN fails as well; `u > 1` would let it pass.
    return !(u <= 1);
}

void CMemberResult::SetUtilOverAll(double u) {
    if (Raise(m_overall, u) && Fails(m_overall)) AddFlags(FAIL);
}

void CMemberResult::SetUtilLocalCombined(double u) {
    double& stored = m_local[Combined].at(m_curSubSpan);
    if (!Raise(stored, u)) return;
    SetUtilOverAll(stored);
    if (Fails(stored)) AddFlags(FAIL_LOCAL);
}

// With all values at 0, an axial 1.2 raises the slot's axial, its combined and the overall value
// to 1.2 and sets the flags. A major moment of 0.9 in the same slot then changes only its own
// value.
void CMemberResult::RaiseLocal(LocalCheck check, double u, Flags failure) {
    double& stored = m_local[check].at(m_curSubSpan);
    if (!Raise(stored, u)) return;
    SetUtilLocalCombined(stored);
    if (Fails(stored)) AddFlags(failure);
}

void CMemberResult::SetUtilBucklingCombined(double u) {
    double& stored = m_buckling[BucklingCombined];
    if (!Raise(stored, u)) return;
    SetUtilOverAll(stored);
    if (Fails(stored)) AddFlags(FAIL_BUCKLE);
}

void CMemberResult::SetUtilBucklingLT(double u) {
    double& stored = m_buckling[LateralTorsional];
    if (!Raise(stored, u)) return;
    SetUtilBucklingCombined(stored);
    if (Fails(stored)) AddFlags(FAIL_BUCKLE_LAT_TORS);
}

void CMemberResult::RaiseAxialBuckling(BucklingCheck check, double u, Flags failure) {
    double& stored = m_buckling[check];
    if (!Raise(stored, u)) return;
    SetUtilBucklingCombined(stored);
    if (Fails(stored)) AddFlags(failure);
}

void CMemberResult::SetUtilBucklingAxialMajor(double u) {
    RaiseAxialBuckling(AxialMajor, u, FAIL_BUCKLE_AXIAL_MAJOR);
}

void CMemberResult::SetUtilBucklingAxialMinor(double u) {
    RaiseAxialBuckling(AxialMinor, u, FAIL_BUCKLE_AXIAL_MINOR);
}

void CMemberResult::SetUtilBucklingAxialTorsion(double u) {
    RaiseAxialBuckling(AxialTorsion, u, FAIL_BUCKLE_AXIAL_TORSION);
}

void CMemberResult::SetUtilBucklingAxialFlexuralTorsion(double u) {
    RaiseAxialBuckling(AxialFlexuralTorsion, u, FAIL_BUCKLE_AXIAL_FLEXURAL_TORSION);
}

double CMemberResult::LocalUtil(LocalCheck check, int slot) const {
    return m_local[check].at(slot);
}

double CMemberResult::MaxLocal(LocalCheck check, int* slot) const {
    const std::vector<double>& utilisations = m_local[check];
    const auto greatest = std::ranges::max_element(utilisations);
    // An empty list or no positive value ends here, before `slot` is written.
    if (greatest == utilisations.end() || *greatest <= 0) return 0;
    if (slot != nullptr) *slot = static_cast<int>(greatest - utilisations.begin());
    return *greatest;
}

CMemberResult CMemberResult::operator+(const CMemberResult& other) const {
    CMemberResult sum;
    // The operands are not interchangeable: load flags come from the right, the design format from
    // the left.
    sum.m_loadFlags = other.m_loadFlags;
    sum.m_flags = m_flags | other.m_flags;
    sum.m_overall = std::max(m_overall, other.m_overall);
    for (int check = 0; check < NumLocalChecks; ++check) {
        sum.m_local[check] = ElementwiseMax(m_local[check], other.m_local[check]);
    }
    for (int check = 0; check < NumBucklingChecks; ++check) {
        sum.m_buckling[check] = std::max(m_buckling[check], other.m_buckling[check]);
    }
    sum.m_format = m_format;
    sum.JoinTexts(*this, other);
    return sum;
}

bool CMemberResult::operator==(const CMemberResult& other) const {
    return m_loadFlags == other.m_loadFlags && m_flags == other.m_flags &&
           m_overall == other.m_overall && m_local == other.m_local &&
           m_buckling == other.m_buckling && m_format == other.m_format &&
           m_brief == other.m_brief && m_verbose == other.m_verbose &&
           m_briefIndents == other.m_briefIndents && m_verboseIndents == other.m_verboseIndents;
}

}  // namespace Korva::Steel
