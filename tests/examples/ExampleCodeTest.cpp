#include <memory>

#include "kvutil/steel/DesCodeMgr.h"
#include "kvutil/steel/SteelMember.h"
#include "tests/support/TestSupport.h"

namespace Korva::Steel {
namespace {

MemberData CoveredBeam() {
    MemberData beam;
    beam.section = {.shape = SectionProperties::Shape::I,
                    .depth = 0.4,
                    .width = 0.2,
                    .webThickness = 0.01,
                    .flangeThickness = 0.015,
                    .plasticModulusMajor = 1e-3};
    beam.points.resize(2);
    beam.subSpans.resize(1);
    beam.subSpans[0].SetRestraint({Data::CRestraint::TOP_FLANGE_LATERAL, Data::SHR_CENTRE, 0});
    beam.subSpans[0].SetMomentsRight({0, -137.5e3, 0});
    return beam;
}

TEST(ExampleCode, PassesNothingThatItDoesNotCover) {
    Data::Design::CDesCodeMgr plugIns;
    plugIns.Load(Platform::FromNativePath(EXAMPLE_HOST));
    const std::unique_ptr<Data::Design::CDesign> design(plugIns.NewDesignPtr(L"Example code"));
    const auto* code = dynamic_cast<const CSteelMember*>(design.get());
    ASSERT_NE(code, nullptr);

    const CMemberResult covered = code->Check(CoveredBeam(), {});
    EXPECT_EQ(covered.GetFlags(), 0);
    EXPECT_DOUBLE_EQ(covered.UtilOverAll(), 0.5);  // of 275 N/mm² x 1000 cm³

    const std::pair<const char*, void (*)(MemberData&)> changes[] = {
        {"channel", [](MemberData& m) { m.section.shape = SectionProperties::Shape::Channel; }},
        {"thin web", [](MemberData& m) { m.section.webThickness = 0.005; }},
        {"thin flange", [](MemberData& m) { m.section.flangeThickness = 0.01; }},
        {"unrestrained", [](MemberData& m) { m.subSpans[0].SetRestraint({}); }},
        {"hogging",
         [](MemberData& m) {
             m.subSpans[0].SetMomentsLeft(Vec3<double>{0, 1e3, 0});
         }},
        {"axial",
         [](MemberData& m) {
             m.subSpans[0].SetForcesRight(Vec3<double>{1e3, 0, 0});
         }},
        {"no sub-spans", [](MemberData& m) { m.subSpans.clear(); }},
    };
    for (const auto& [name, change] : changes) {
        MemberData beam = CoveredBeam();
        change(beam);
        EXPECT_TRUE(code->Check(beam, {}).TestFlags(CMemberResult::NOT_CHECKED)) << name;
    }
}

}  // namespace
}  // namespace Korva::Steel
