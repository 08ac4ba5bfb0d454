#pragma once

#include <utility>
#include <vector>

#include "kvutil/Export.h"
#include "kvutil/algebra/Vector.h"
#include "kvutil/platform/CString.h"
#include "kvutil/steel/MemberPoint.h"
#include "kvutil/steel/Restraint.h"
#include "kvutil/steel/SubSpan.h"
#include "kvutil/units/DesFormat.h"

namespace Korva::Steel {

/// A view of a member between two of its points, typically two restraints, that answers how that
/// stretch is loaded and held and how far it deflects. Everything is in SI units.
///
/// The vectors belong to the caller and must outlive the view. An operation that needs a point or a
/// sub-span that they do not hold throws `std::out_of_range`.
class KVUTIL_API CSpan {
public:
    /// `left` and `right` index `points`; the span covers sub-spans `left` to `right - 1`.
    CSpan(const std::vector<CMemberPoint>* points, const std::vector<CSubSpan>* subSpans, int left,
          int right)
        : m_left(left), m_right(right), m_points(points), m_subSpans(subSpans) {}
    CSpan(const CSpan&) = default;
    CSpan& operator=(const CSpan&) = default;
    virtual ~CSpan();

    /// The vectors are compared by address.
    bool operator==(const CSpan&) const = default;

    /// Whether there are vectors, and both ends are points, in order. The number of sub-spans is
    /// not looked at.
    bool IsValid() const;

    /// A negative index is ignored.
    void SetCMPIndexLeft(int index);
    void SetCMPIndexRight(int index);
    int GetCMPIndexLeft() const { return m_left; }
    int GetCMPIndexRight() const { return m_right; }

    /// The first and the last sub-span.
    int GetCSSIndexLeft() const { return m_left; }
    int GetCSSIndexRight() const { return m_right - 1; }
    int NumSubSpans() const { return m_right - m_left; }

    /// The null span has both ends at point 0, and is at neither end of the member.
    void SetNull() { m_left = m_right = 0; }
    bool IsNull() const { return m_left == 0 && m_right == 0; }
    bool IsLEndOfMember() const { return m_left == 0 && !IsNull(); }
    bool IsREndOfMember() const;

    double PosLeft() const { return Pos(m_left); }
    double PosRight() const { return Pos(m_right); }
    double Length() const { return PosRight() - PosLeft(); }

    /// Values at the fraction `t` of the span. Exactly on an inner point, forces and moments are
    /// the mean of its two sides; beyond an end they are those of the end.
    double InterpolatePosition(double t) const;
    Vec3<double> InterpolateForces(double t) const;
    Vec3<double> InterpolateMoments(double t) const;

    /// `CSubSpan::Max` and `CSubSpan::Min` over all the sub-spans.
    CSubSpan MaxForces() const;
    CSubSpan MinForces() const;

    /// The restraint of an end point, with the forces and moments just inside the span.
    Data::CRestraint RestraintEndL() const;
    Data::CRestraint RestraintEndR() const;

    /// The restraint along the span: the bits that all its sub-spans share. It carries the mean
    /// forces and moments, and the highest load of its points and sub-spans (the first of equal
    /// ones), with its load position: destabilising when any load is, stabilising only when every
    /// load is. Where My changes sign, between points too, its sign does not name the compression
    /// flange.
    Data::CRestraint ContinuousRestraint() const;

    /// Whether any point or sub-span has a load height above 0.
    bool IsDestabilized() const;

    // Loads are recognised by the change that they make in the forces. A point load is a jump from
    // one sub-span to the next, or a change within a sub-span shorter than 1 mm, of more than one
    // part in a thousand of the greatest force of its direction in the span. A span of a single
    // sub-span passes none of the next six tests, except `IsLoaded(true)`.

    /// Whether Fz, or for the major axis Fy, changes by at least 1 N and one part in a thousand.
    bool IsMinorAxisLoaded() const;
    bool IsMajorAxisLoaded() const;
    /// Whether any force changes by more than one part in a thousand of the greatest of its
    /// direction.
    bool IsLoaded(bool includeSingle) const;
    bool IsLoadedWithPointLoad() const;
    /// Whether no point load lies away from mid-span, which is also so when there is none.
    bool IsLoadedWithCentrePointLoad() const;
    /// Whether Fz has no jump and one slope, which may be 0.
    bool IsLoadedWithUDL() const;

    /// Whether My grows, within 5%, as in a cantilever with its tip and its only load at that end:
    /// nearly no moment at that end, My and Fz continuous from each sub-span into the next, and
    /// the moment at the other end that of the tip's shear over the span.
    bool IsLeftEndPtLoadOnly() const;
    bool IsRightEndPtLoadOnly() const;

    /// Whether My at that end is within 5% of My at the other.
    bool IsLeftEndMomentLoadOnly() const;
    bool IsRightEndMomentLoadOnly() const;

    /// **True when that end carries next to no moment**: |My| is at most 100 Nm. Plug-ins rely on
    /// this sense.
    bool IsLeftEndMomentLoaded() const;
    bool IsRightEndMomentLoaded() const;

    // Deflections from the chord between the ends, by the moment-area method. The XX forms use Mz
    // and the YY forms My; `a * b` is the flexural rigidity EI. Within each sub-span the moment is
    // the cubic that has its end moments and, as slopes, its end shears (dMy/dx = Fz and
    // dMz/dx = -Fy), which is exact for a uniform load or one that varies linearly; where the
    // shears do not fit the end moments (as when they are left at 0) it is the straight line
    // between them. A span of a single sub-span deflects as that sub-span's moment says; one of no
    // sub-span or no length gives 0.

    /// The greatest magnitude along the whole span, between points too; NaN if the deflection is
    /// NaN anywhere.
    double MaxDispXX(double a, double b) const;
    double MaxDispYY(double a, double b) const;

    /// The deflection, with the sign of the moments, at `x` metres along the *member*; 0 outside
    /// the span. Each flag *removes* the effect of that end's moment.
    double DispXX(double x, double a, double b, bool withLeftMoment, bool withRightMoment) const;
    double DispYY(double x, double a, double b, bool withLeftMoment, bool withRightMoment) const;

    /// Such as "2.000m to 6.000m = 4.000m".
    CString GetString(const Util::CDesFormat& format) const;

private:
    using Component = double Vec3<double>::*;
    using EndValues = Vec3<double> (CSubSpan::*)() const;

    const CMemberPoint& Point(int index) const;
    const CSubSpan& SubSpan(int index) const;
    const CSubSpan& First() const { return SubSpan(m_left); }
    const CSubSpan& Last() const { return SubSpan(m_right - 1); }
    double Pos(int index) const { return Point(index).GetPos(); }

    Vec3<double> Interpolate(double t, EndValues left, EndValues right) const;
    CSubSpan Envelope(CSubSpan (*choose)(const CSubSpan&, const CSubSpan&)) const;
    /// Those of the points, then those of the sub-spans.
    std::vector<Data::CRestraint> Restraints() const;
    bool MajorMomentReverses() const;
    /// The least and the greatest of a moment along the span, between points too.
    std::pair<double, double> MomentBounds(Component moment) const;

    /// The greatest magnitude of each force component over the span.
    Vec3<double> GreatestForces() const;
    bool IsShort(int subSpan) const;
    bool ShearChanges(Component shear) const;
    bool IsContinuous() const;

    struct Shape;
    Shape DeflectedShape(Component moment, double rigidity, bool withoutLeftMoment,
                         bool withoutRightMoment) const;
    double MaxDisp(Component moment, double rigidity) const;
    double Disp(Component moment, double x, double rigidity, bool withoutLeftMoment,
                bool withoutRightMoment) const;

    int m_left;
    int m_right;
    const std::vector<CMemberPoint>* m_points;
    const std::vector<CSubSpan>* m_subSpans;
};

}  // namespace Korva::Steel
