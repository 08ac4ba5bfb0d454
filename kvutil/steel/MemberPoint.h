#pragma once

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"
#include "kvutil/steel/Restraint.h"
#include "kvutil/units/DesFormat.h"

namespace Korva::Steel {

/// A point along a steel member, with the restraint there. Points are numbered from 1, and sub-span
/// i (see `CSubSpan`) lies between points i and i + 1.
class KVUTIL_API CMemberPoint {
public:
    bool operator==(const CMemberPoint&) const = default;
    /// By number alone.
    bool operator<(const CMemberPoint& other) const { return m_number < other.m_number; }

    /// The distance along the member, in metres.
    double GetPos() const { return m_position; }
    void SetPos(double position) { m_position = position; }

    Data::CRestraint GetRestraint() const { return m_restraint; }
    void SetRestraint(const Data::CRestraint& restraint) { m_restraint = restraint; }

    int Get1Index() const { return m_number; }
    void Set1Index(int number) { m_number = number; }

    /// Indices, from 0, of this point and of the sub-spans on either side of it.
    int CMPIndex() const { return m_number - 1; }
    int IndexCSSLeft() const { return m_number - 2; }
    int IndexCSSRight() const { return m_number - 1; }

    static CString CSVTitleLine();

    /// A line such as "2,1.5,Pinned,0\n": the number, the position, the restraint code and the load
    /// height, in SI units with '.' in every locale. A real has six figures where they give it
    /// exactly, else as many as it takes (up to 17), so that the line reads back to the same
    /// numbers. The restraint's load position and forces are not written.
    CString CSVLineOut() const;

    /// Takes the four fields off the front of `line`. An empty or missing field is 0, or a free
    /// restraint; a real is the number that its field starts with; an unreadable integer or
    /// restraint stays as it was. The restraint may also be given as the integer of its bits.
    /// False, with the point and `line` as they were, when an integer field does not fit in 32
    /// bits.
    bool CSVLineIn(CString& line);

    /// The point in report mark-up.
    CString GetString(const Util::CDesFormat& format) const;

private:
    double m_position = 0;
    Data::CRestraint m_restraint;
    int m_number = 1;
};

}  // namespace Korva::Steel
