#pragma once

#include <vector>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"
#include "kvutil/steel/Design.h"
#include "kvutil/steel/MemberPoint.h"
#include "kvutil/steel/MemberResult.h"
#include "kvutil/steel/SteelGrade.h"
#include "kvutil/steel/SubSpan.h"
#include "kvutil/units/DesFormat.h"

namespace Korva::Steel {

/// A cross-section, in metres and their powers. Bending about the major axis is My.
struct SectionProperties {
    enum class Shape { Other, I, Channel, Tee, Angle, RectangularHollow, CircularHollow };

    CString name{};
    Shape shape = Shape::Other;

    double depth = 0;
    double width = 0;
    double webThickness = 0;
    double flangeThickness = 0;
    double rootRadius = 0;

    double area = 0;
    double secondMomentMajor = 0;
    double secondMomentMinor = 0;
    double elasticModulusMajor = 0;
    double elasticModulusMinor = 0;
    double plasticModulusMajor = 0;
    double plasticModulusMinor = 0;
    double torsionConstant = 0;
    double warpingConstant = 0;
};

/// A member of uniform section under one set of factored loads.
struct MemberData {
    CString name{};
    SectionProperties section{};
    CSteelGrade grade{};

    /// In order along the member, with one point more than there are sub-spans.
    std::vector<CMemberPoint> points{};
    std::vector<CSubSpan> subSpans{};
};

/// A design code for steel members. A plug-in derives from it, and a host uses it like this:
///
///     std::unique_ptr<CDesign> code(DesCodeMgr().NewDesignPtr(L"BS 5950-1:2000"));
///     if (const auto* steel = dynamic_cast<CSteelMember*>(code.get())) {
///         const CMemberResult result = steel->Check(beam, format);
///     }
class KVUTIL_API CSteelMember : public Data::Design::CDesign {
public:
    CSteelMember() : CDesign(STEEL_MEMBER) {}
    CSteelMember& operator=(const CSteelMember&) = default;
    ~CSteelMember() override;

    /// Checks the member to this object's design option, and writes the report in `format`. A
    /// member that the code does not cover gives a result flagged `NOT_CHECKED`, with the reason in
    /// its brief text. So does every member unless the plug-in overrides this. Such a result has
    /// not failed, so a host must look for the flag before it reports a pass.
    virtual CMemberResult Check(const MemberData& member, const Util::CDesFormat& format) const;

protected:
    CSteelMember(const CSteelMember&) = default;
};

}  // namespace Korva::Steel
