// A design code that checks the plastic moment alone. Option i divides the strength by 1 + i / 10.

#include <cmath>

#include "kvutil/steel/SteelMember.h"

namespace {

using namespace Korva::Steel;

class BendingCode : public CSteelMember {
public:
    BendingCode* Clone() override { return new BendingCode(*this); }
    int NumDesOpt() const override { return 3; }
    CString DesOptName(int option) override { return FormatString(L"Code %c", L'A' + option); }
    CString DesOptCountry(int option) override { return FormatString(L"Country %i", option); }

    CMemberResult Check(const MemberData& member,
                        const Korva::Util::CDesFormat& format) const override {
        // Option 1 turns a capacity of 265 kNm into 265 / 1.1 = 240.9 kNm. The 10.0 keeps the
        // division in floating point.
        const double capacity = member.grade.DesignStrength(member.section.flangeThickness) *
                                member.section.plasticModulusMajor / (1 + DesOpt() / 10.0);
        CMemberResult result;
        result.SetDesFormat(format);
        result.AddBrief(member.name + L": Mc = " + format.Moment(capacity) + L"\n");
        // The slots must exist before the loop, as the setters throw for a slot that does not.
        result.IniDynaArray(static_cast<int>(member.subSpans.size()));
        for (const CSubSpan& subSpan : member.subSpans) {
            result.SetCurSubSpan(subSpan.IndexCSS());
            result.SetUtilLocalMomMajor(std::abs(subSpan.GetMomentsLeft().y) / capacity);
            // Both ends go to one slot, which keeps the larger value, so the order of the two
            // calls does not matter.
            result.SetUtilLocalMomMajor(std::abs(subSpan.GetMomentsRight().y) / capacity);
        }
        return result;
    }
};

}  // namespace

// Each call makes a new object, which belongs to the caller.
Korva::Data::Design::CDesign* NewCode() {
    return new BendingCode;
}
