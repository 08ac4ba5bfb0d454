#pragma once

#include "kvutil/Export.h"
#include "kvutil/algebra/Vector.h"
#include "kvutil/platform/CString.h"
#include "kvutil/steel/Restraint.h"
#include "kvutil/units/DesFormat.h"

namespace Korva::Steel {

/// The stretch of a steel member between two neighbouring member points: the restraint along it,
/// and the forces (N) and moments (Nm) at its ends. These are in the member's own axes, with x
/// along the member and My the major-axis moment. **A sagging My, which compresses the top flange,
/// is negative.** Sub-spans are numbered from 1.
class KVUTIL_API CSubSpan {
public:
    bool operator==(const CSubSpan&) const = default;
    /// By number alone.
    bool operator<(const CSubSpan& other) const { return m_number < other.m_number; }

    void Clear() { *this = CSubSpan(); }

    int Get1Index() const { return m_number; }
    void Set1Index(int number) { m_number = number; }

    /// Indices, from 0, of this sub-span and of the points at its ends.
    int IndexCSS() const { return m_number - 1; }
    int IndexCMPLeft() const { return m_number - 1; }
    int IndexCMPRight() const { return m_number; }

    Vec3<double> GetForcesLeft() const { return m_forcesLeft; }
    Vec3<double> GetForcesRight() const { return m_forcesRight; }
    Vec3<double> GetMomentsLeft() const { return m_momentsLeft; }
    Vec3<double> GetMomentsRight() const { return m_momentsRight; }

    void SetForcesLeft(const Vec3<double>& forces) { m_forcesLeft = forces; }
    void SetForcesRight(const Vec3<double>& forces) { m_forcesRight = forces; }
    void SetMomentsLeft(const Vec3<double>& moments) { m_momentsLeft = moments; }
    void SetMomentsRight(const Vec3<double>& moments) { m_momentsRight = moments; }
    void SetForcesAll(const Vec3<double>& left, const Vec3<double>& right);
    void SetMomentsAll(const Vec3<double>& left, const Vec3<double>& right);

    Data::CRestraint GetRestraint() const { return m_restraint; }
    void SetRestraint(const Data::CRestraint& restraint) { m_restraint = restraint; }

    /// Component by component, with signs. Where either is NaN, that of `a` is taken.
    static Vec3<double> Max(const Vec3<double>& a, const Vec3<double>& b);
    static Vec3<double> Min(const Vec3<double>& a, const Vec3<double>& b);

    /// The same for each of the four vectors; the number and the restraint are the defaults.
    static CSubSpan Max(const CSubSpan& a, const CSubSpan& b);
    static CSubSpan Min(const CSubSpan& a, const CSubSpan& b);

    /// CSV lines as those of `CMemberPoint`, with twelve components in place of the position.
    /// Reading gives false, with the sub-span as it was, when an integer field does not fit in 32
    /// bits.
    static CString CSVTitleLine();
    CString CSVLineOut() const;
    bool CSVLineIn(CString line);

    /// The sub-span in report mark-up.
    CString GetString(const Util::CDesFormat& format) const;

private:
    int m_number = 1;
    Vec3<double> m_forcesLeft;
    Vec3<double> m_forcesRight;
    Vec3<double> m_momentsLeft;
    Vec3<double> m_momentsRight;
    Data::CRestraint m_restraint;
};

}  // namespace Korva::Steel
