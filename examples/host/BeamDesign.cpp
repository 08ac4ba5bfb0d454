/*
 * Chooses the lightest section for a simply supported floor beam. The bending moments and shears
 * are worked out once for the design load and once for the imposed load alone; then each candidate
 * is checked for strength by a design code loaded as a plug-in, and for deflection by the
 * library's span. Every trial is recorded, passed or not, and the function throws if the plug-in
 * is absent, a check is not carried out or no section passes.
 */
#include "BeamDesign.h"

#include <cmath>
#include <memory>

#include "Require.h"

namespace Example {
namespace {

using namespace Korva::Steel;
using Korva::Data::CRestraint;

/// CSpan follows the moment between points from the shears, so any number gives the deflection.
constexpr int kSubSpans = 20;

/// The beam under a uniform load, as a design code sees it: points, and sub-spans between them.
MemberData Analyse(const FloorBeam& beam, double load) {
    const double span = beam.span;
    // Takes the fraction first, so that the last point lies at exactly `span`.
    const auto position = [=](int point) {
        return span * (static_cast<double>(point) / kSubSpans);
    };
    // The shear is the slope of the moment below, and the signs of the two must agree. A load of
    // 10 on a span of 8 gives shears of -40 and 40 at the ends and a moment of -80 in the middle.
    const auto shear = [=](double x) { return load * (x - span / 2); };
    const auto moment = [=](double x) { return load * x * (x - span) / 2; };  // sagging is negative
    const CRestraint support(CRestraint::PINNED, Korva::Data::SHR_CENTRE, 0);
    const CRestraint slab(CRestraint::TOP_FLANGE_LATERAL, Korva::Data::SHR_CENTRE, 0);

    MemberData member;
    member.grade = beam.grade;
    for (int i = 0; i <= kSubSpans; ++i) {
        CMemberPoint& point = member.points.emplace_back();
        point.Set1Index(i + 1);
        point.SetPos(position(i));
        point.SetRestraint(i == 0 || i == kSubSpans ? support : slab);
    }
    // Sub-span i joins points i and i + 1, so there is one fewer of them than of points.
    for (int i = 0; i < kSubSpans; ++i) {
        const double left = position(i);
        const double right = position(i + 1);
        CSubSpan& subSpan = member.subSpans.emplace_back();
        subSpan.Set1Index(i + 1);
        subSpan.SetRestraint(slab);
        subSpan.SetForcesAll({0, 0, shear(left)}, {0, 0, shear(right)});
        subSpan.SetMomentsAll({0, moment(left), 0}, {0, moment(right), 0});
    }
    return member;
}

// Passes the addresses of the member's vectors, so the member must outlive the span.
CSpan WholeSpan(const MemberData& member) {
    return {&member.points, &member.subSpans, 0, kSubSpans};
}

}  // namespace

BeamDesign DesignBeam(const FloorBeam& beam, const std::vector<Section>& sections,
                      const Korva::Data::CUnit& units) {
    // The manager loads every plug-in beside the executable; ours is plugin/ExampleCode.cpp.
    using namespace Korva::Data::Design;
    const std::unique_ptr<CDesign> plugIn(DesCodeMgr().NewDesignPtr(L"Example code"));
    // The cast gives null both when no plug-in was found and when the design is not for steel
    // members, so one check covers both.
    const auto* code = dynamic_cast<const CSteelMember*>(plugIn.get());
    Require(code != nullptr, L"The plug-in XOB_DES_Example.so is not beside the program");

    // Not const, because each trial puts its own section in. The analysis does not use the
    // section, so it need not be repeated.
    MemberData ultimate = Analyse(beam, beam.DesignLoad());
    const MemberData service = Analyse(beam, beam.imposedLoad * beam.spacing);

    BeamDesign design;
    design.moment = std::abs(WholeSpan(ultimate).InterpolateMoments(0.5).y);
    design.shear = std::abs(WholeSpan(ultimate).InterpolateForces(0).z);
    for (const Section& section : sections) {
        ultimate.section = section;
        const CMemberResult result = code->Check(ultimate, Korva::Util::CDesFormat(units));
        // A member that was not checked has not failed either, so ask about both.
        Require(!result.TestFlags(CMemberResult::NOT_CHECKED), result.GetBrief());

        const double deflection =
            WholeSpan(service).MaxDispYY(beam.grade.YoungsModulus(), section.secondMomentMajor);
        const bool passes = !result.HasFailed() && deflection <= beam.DeflectionLimit();
        design.trials.push_back({section.name, result.MaxUtilLocalMomMajor(),
                                 result.MaxUtilLocalShearMajor(), deflection, passes});

        // An empty name means that nothing has been chosen yet. The comparison is strict, so of
        // two passing sections with equal areas the earlier one stays.
        if (passes && (design.section.name.IsEmpty() || section.area < design.section.area)) {
            design.section = section;
            design.calculation = result.GetBrief();
        }
    }
    Require(!design.section.name.IsEmpty(), L"No section of the library will do");
    return design;
}

}  // namespace Example
