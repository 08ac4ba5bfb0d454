// A design-code plug-in: a class derived from CSteelMember, and the function NewCode.
//
// THIS IS A SIMPLIFIED ILLUSTRATION, NOT A DESIGN CODE. It compares the bending moment and the
// shear in a restrained I-beam with their plastic resistances, each on its own, and checks nothing
// else.

#include <algorithm>
#include <cmath>

#include <kvutil/markup.h>
#include <kvutil/steel.h>

namespace {

using Korva::CKvtFormat;
using Korva::Data::CRestraint;
using Korva::Util::CDesFormat;
using namespace Korva::Steel;

/// The greatest ratios of width to thickness, for steel of the reference strength.
constexpr double kOutstandLimit = 10;
constexpr double kWebLimit = 72;
// Both limits shrink as the strength rises above this value. At 355e6, epsilon is sqrt(235 / 355),
// or about 0.814.
constexpr double kReferenceStrength = 235e6;

bool IsCompact(const SectionProperties& section, double strength) {
    const double epsilon = std::sqrt(kReferenceStrength / strength);
    // The part of a flange beyond the web on one side. With a width of 190, a web of 9 and a
    // flange of 15 mm it is 90.5, within 10 x 0.814 x 15 = 122 at 355e6.
    const double outstand = (section.width - section.webThickness) / 2;
    const double web = section.depth - 2 * section.flangeThickness;
    return outstand <= kOutstandLimit * epsilon * section.flangeThickness &&
           web <= kWebLimit * epsilon * section.webThickness;
}

/// A negative My puts the top flange, which is flange 1, in compression.
bool IsSagging(const Korva::Vec3<double>& forces, const Korva::Vec3<double>& moments) {
    // The comparisons are exact, so even a tiny axial force, torsion or minor-axis effect rules
    // the member out. The shear forces.z is left free, a zero My passes, and a NaN in a tested
    // component fails.
    return forces.x == 0 && forces.y == 0 && moments.x == 0 && moments.y <= 0 && moments.z == 0;
}

bool IsSaggingAndHeld(const CSubSpan& subSpan) {
    return IsSagging(subSpan.GetForcesLeft(), subSpan.GetMomentsLeft()) &&
           IsSagging(subSpan.GetForcesRight(), subSpan.GetMomentsRight()) &&
           subSpan.GetRestraint().IsRestrained(CRestraint::F1L, /*consistent=*/true);
}

// Appends one row of three cells to the text, so calls belong between StartTable and EndTable. The
// formula may hold markup such as <sub>.
void AddStep(std::wstring& text, const CString& name, const CString& formula,
             const CString& value) {
    CKvtFormat::AddTableData(text, name);
    CKvtFormat::AddTableData(text, formula);
    CKvtFormat::AddTableData(text, value);
    CKvtFormat::EndTableRow(text);
}

class ExampleCode : public CSteelMember {
public:
    ExampleCode* Clone() override { return new ExampleCode(*this); }
    CString DesOptName(int /*option*/) override { return L"Example code"; }
    CString DesOptCountry(int /*option*/) override { return L"illustration only"; }
    CMemberResult Check(const MemberData& member, const CDesFormat& format) const override;
};

// Refuses members outside its scope before working out any resistance, then fills the
// utilisations, and last writes the report from the greatest values the result has kept.
CMemberResult ExampleCode::Check(const MemberData& member, const CDesFormat& format) const {
    CMemberResult result;
    result.SetDesFormat(format);
    result.SetLoadFlags(CMemberResult::LOAD_MAJOR);

    const SectionProperties& section = member.section;
    // The thicker plate decides, as steel grades commonly give a lower strength for thicker
    // material. That one strength then serves the whole section.
    const double strength =
        member.grade.DesignStrength(std::max(section.flangeThickness, section.webThickness));
    // The test for an empty list is needed because all_of is true for an empty range, which would
    // let a member without sub-spans count as covered.
    if (section.shape != SectionProperties::Shape::I || !IsCompact(section, strength) ||
        member.subSpans.empty() || !std::ranges::all_of(member.subSpans, IsSaggingAndHeld)) {
        result.AddFlags(CMemberResult::NOT_CHECKED);
        result.AddBrief(L"Only compact I-beams that sag, with the top flange held, are covered.\n");
        return result;
    }

    // For a depth of 450, flanges of 15 and a web of 9 mm this is 420 x 9 = 3780 mm².
    const double shearArea = (section.depth - 2 * section.flangeThickness) * section.webThickness;
    const double momentResistance = strength * section.plasticModulusMajor;
    // Dividing by the root of 3 turns the yield strength into the shear yield stress of the von
    // Mises criterion. At 355e6, 3780 mm² resist about 775 kN.
    const double shearResistance = strength * shearArea / std::sqrt(3.0);

    // The result keeps the greatest utilisations of each sub-span, and sets the flags itself.
    result.IniDynaArray(static_cast<int>(member.subSpans.size()));
    for (const CSubSpan& subSpan : member.subSpans) {
        // Selects the sub-span that the four calls below write to, so it must come before them.
        result.SetCurSubSpan(subSpan.IndexCSS());
        // Sagging moments are negative here, hence abs: a moment of -100 kNm against a resistance
        // of 400 kNm gives 0.25. The right end goes through the same call, and the larger ratio
        // stays.
        result.SetUtilLocalMomMajor(std::abs(subSpan.GetMomentsLeft().y) / momentResistance);
        result.SetUtilLocalMomMajor(std::abs(subSpan.GetMomentsRight().y) / momentResistance);
        result.SetUtilLocalShearMajor(std::abs(subSpan.GetForcesLeft().z) / shearResistance);
        result.SetUtilLocalShearMajor(std::abs(subSpan.GetForcesRight().z) / shearResistance);
    }

    std::wstring text;
    CKvtFormat::StartTable(text, 0, nullptr, L"Resistance");
    AddStep(text, L"Design strength, " + member.grade.SteelName(), L"f<sub>y</sub>",
            format.Stress(strength));
    AddStep(text, L"Moment resistance", L"M<sub>c</sub> = f<sub>y</sub> W<sub>pl</sub>",
            format.Moment(momentResistance));
    AddStep(text, L"Shear area", L"A<sub>v</sub> = (h − 2 t<sub>f</sub>) t<sub>w</sub>",
            format.AreaCS(shearArea));
    AddStep(text, L"Shear resistance", L"V<sub>c</sub> = f<sub>y</sub> A<sub>v</sub> / √3",
            format.Force(shearResistance));
    // These maxima cover all the sub-spans, so they can be read only after the loop.
    AddStep(text, L"Utilisation in bending", L"M / M<sub>c</sub>",
            format.Util(result.MaxUtilLocalMomMajor()));
    AddStep(text, L"Utilisation in shear", L"V / V<sub>c</sub>",
            format.Util(result.MaxUtilLocalShearMajor()));
    CKvtFormat::EndTable(text);
    result.AddBrief(text);
    return result;
}

}  // namespace

// Stands outside the unnamed namespace so that other code can link to it, while the class itself
// stays hidden. Each call allocates a new object, and nothing here deletes it.
Korva::Data::Design::CDesign* NewCode() {
    return new ExampleCode;
}
