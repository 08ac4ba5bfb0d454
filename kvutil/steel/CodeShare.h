#pragma once

#include "kvutil/Export.h"
#include "kvutil/steel/MemberResult.h"
#include "kvutil/steel/Restraint.h"

namespace Korva::Steel {

/// Clause calculations that several design codes need: effective lengths for lateral-torsional
/// buckling, in the unit of `L`.
///
/// Each writes the condition that it finds to the verbose text of the result. Restraints that the
/// tables do not cover give an infinite length, and fail the result's lateral-torsional check.
class KVUTIL_API CCodeShare {
public:
    /// The sign to assume for My at a restraint, which says what its compression flange is.
    enum LT_BuckleDirection : int {
        NEGATIVE_MOMENT = 0,  ///< flange 1 is in compression
        POSITIVE_MOMENT = 1,  ///< flange 2 is in compression
        RECORDED_MOMENT = 2,  ///< as the restraint's own moments have it; so is any other value
    };

    /// `result` is not owned. With null, only the lengths are worked out.
    explicit CCodeShare(CMemberResult* result) : m_result(result) {}

    /// A segment of depth `D` with both ends held like `end`. `endSwitch` says that this is an end
    /// of the member, where lateral restraint of the compression flange alone is not enough.
    double BS5950_1_2000_Table13(double L, double D, LT_BuckleDirection dir,
                                 const Data::CRestraint& end, bool destabilizing,
                                 bool endSwitch) const;

    /// The mean of the lengths for the two ends. The condition of each end is written to the
    /// current slot, once when both ends have the same, and either end outside the table fails the
    /// result. The result's slot and settings stay as they were.
    double BS5950_1_2000_Table13(double L, double D, LT_BuckleDirection dir,
                                 const Data::CRestraint& end1, const Data::CRestraint& end2,
                                 bool destabilizing, bool endSwitch1, bool endSwitch2) const;

    /// A cantilever, lengthened by clause 4.3.5.4 when `tip` records a My of 1 Nm or more.
    double BS5950_1_2000_Table14(double L, LT_BuckleDirection dir, const Data::CRestraint& support,
                                 const Data::CRestraint& tip, bool destabilizing) const;

private:
    /// An effective length, infinite outside the table, and the verbose line that says why.
    struct Table13Finding {
        double length;
        CString line;
    };
    static Table13Finding Table13End(double L, double D, LT_BuckleDirection dir,
                                     const Data::CRestraint& end, bool destabilizing,
                                     bool endSwitch);

    void Report(const CString& line) const;
    /// Gives the infinite length.
    double FailOutsideTable() const;

    CMemberResult* m_result;
};

}  // namespace Korva::Steel
