/*
 * Checks how a spectrum turns a grade number or a value within a range into a colour, by taking
 * its keys or blending between them. Most hand-made keys are small numbers that change only the
 * red byte, so the blends can be worked out in the head. Custom colours passed along with a grade
 * take precedence over the keys.
 */
#include <cfloat>
#include <climits>
#include <cmath>

#include "kvutil/refdata/Spectrum.h"
#include "tests/support/TestSupport.h"

namespace Korva::Data {
namespace {

using testing::ElementsAre;
using Kind = CSpectrum::Kind;

constexpr COLORREF kNone = kUndefinedColour;

CSpectrum WithKeys(const std::vector<COLORREF>& keys) {
    return {Kind::Greys, static_cast<int>(keys.size()), keys.data(), 0};
}

// The spectrum is passed by value, so setting the number of grades leaves the caller's object as
// it was.
std::vector<COLORREF> Grades(CSpectrum spectrum, int grades,
                             const std::vector<COLORREF>& custom = {}) {
    spectrum.SetNumGrade(grades);
    std::vector<COLORREF> colours;
    for (int grade = 0; grade < grades; ++grade) {
        colours.push_back(spectrum.Colour(grade, custom));
    }
    return colours;
}

TEST(Spectrum, GradesTakeTheLastKeysOrBlendThem) {
    EXPECT_THAT(Grades(CSpectrum(), 3), ElementsAre(0x00D7FF, 0x0000EE, 0xFF00FF));
    EXPECT_THAT(Grades(CSpectrum(Kind{9}), 3), ElementsAre(0x111111, 0x7F7F7F, 0xEEEEEE));
    EXPECT_THAT(Grades(WithKeys({10, 110, 10}), 5), ElementsAre(10, 60, 110, 60, 10));
    // Grade 1 lies two thirds of the way from 10 to 110, 76.7 cut to 76. Grade 2 lies one third
    // down from 110; the drop of 33.3 is cut to 33, which leaves 77.
    EXPECT_THAT(Grades(WithKeys({10, 110, 10}), 4), ElementsAre(10, 76, 77, 10));
    EXPECT_EQ(CSpectrum().Colour(-1, 3), 0U);
    EXPECT_EQ(CSpectrum().Colour(3, 3), 0U);

    const CSpectrum categorical(Kind::Categorical);
    for (int key = 0; key < 24; ++key) {
        // 70 grades span 69 steps and 24 keys span 23, so every third grade falls exactly on a
        // key.
        EXPECT_EQ(categorical.Colour(3 * key, 70), categorical.Colour(key, 24));
    }
}

TEST(Spectrum, TheComputedRainbowUsesItsKeysOnlyForValues) {
    const CSpectrum rainbow(Kind::ComputedRainbow);
    EXPECT_THAT(Grades(rainbow, 3), ElementsAre(0xCE0000, 0x72FECD, 0x4700CD));
    EXPECT_THAT(Grades(rainbow, 1), ElementsAre(0xCE0000));
    // The same midpoint as grade 1 of 3 above, but blended from the keys, which gives FF instead
    // of FE in green.
    EXPECT_EQ(rainbow.Colour(0.5, 0, 1), 0x72FFCDU);
}

TEST(Spectrum, OverridesAnchorTheBlend) {
    const CSpectrum spectrum = WithKeys({0, 255, 200});
    EXPECT_THAT(Grades(spectrum, 3, {kNone, kNone}), ElementsAre(0, 255, 200));
    // An override pushes the middle key 255 out: the blend runs from the first key to 100 and on
    // to the last key, with 150 halfway.
    EXPECT_THAT(Grades(spectrum, 4, {kNone, 100}), ElementsAre(0, 100, 150, 200));
    EXPECT_THAT(Grades(spectrum, 4, {kNone, kNone, 100}), ElementsAre(0, 50, 100, 200));
    // The override at index 4 lies beyond the three grades but still counts: 20 + (100 - 20) / 4
    // is 40. The last grade has no override and takes the last key.
    EXPECT_THAT(Grades(spectrum, 3, {20, kNone, kNone, kNone, 100}), ElementsAre(20, 40, 200));
    EXPECT_EQ(spectrum.Colour(2, INT_MIN, std::vector<COLORREF>{5}), 0U);
}

TEST(Spectrum, Values) {
    CSpectrum spectrum = WithKeys({10, 110, 20});
    // No range has been set yet, so there is no colour for any value.
    EXPECT_EQ(spectrum.Colour(0.0), 0U);
    spectrum.SetMinMaxVals(-2, 2);
    // -1 is a quarter of the way through the range, halfway between the first two keys: 60. Values
    // outside the range and NaN give 0.
    const std::pair<double, COLORREF> cases[] = {{-2, 10}, {-1, 60}, {2, 20}, {2.1, 0}, {NAN, 0}};
    for (const auto& [value, colour] : cases) {
        EXPECT_EQ(spectrum.Colour(value), colour) << value;
    }
    EXPECT_EQ(spectrum.Colour(0, -INFINITY, INFINITY), 0U);
    // The range is wider than the largest double, but its middle is still the middle key.
    EXPECT_EQ(spectrum.Colour(0, -DBL_MAX, DBL_MAX), 110U);
    EXPECT_EQ(spectrum.Colour(DBL_MAX, -DBL_MAX, DBL_MAX), 20U);
    EXPECT_EQ(spectrum.Colour(-DBL_MAX, -DBL_MAX, DBL_MAX), 10U);

    // Besides the range, this drops the custom keys: the last of two grades is the light grey
    // again, not 20.
    spectrum.Init();
    EXPECT_EQ(spectrum.MaxVal(), 0);
    EXPECT_EQ(spectrum.Colour(1, 2), 0xEEEEEEU);
}

TEST(Spectrum, FewerThanTwoKeys) {
    EXPECT_THAT(Grades(WithKeys({7}), 3), ElementsAre(7, 7, 7));
    // With a single key there is no interval to blend in, so it serves for the whole range.
    EXPECT_EQ(WithKeys({7}).Colour(0.5, 0, 1), 7U);
    EXPECT_THAT(Grades(WithKeys({}), 3), ElementsAre(0, 0, 0));
    EXPECT_EQ(WithKeys({}).Colour(0.5, 0, 1), 0U);
}

TEST(PlotColours, AreColourRefsWithBlueFirst) {
    EXPECT_EQ(CSpectrum::NumCurveColor(), 31);
    // The count itself is a valid curve number here, while -1 gives 0.
    EXPECT_EQ(CSpectrum::CurveColor(31), 0xCC6633U);
    EXPECT_EQ(CSpectrum::CurveColor(-1), 0U);
    EXPECT_EQ(CSpectrum::UnitColor(Dimension::MOMENT), 0x0099FFU);
    EXPECT_EQ(CSpectrum::UnitColor(Dimension::NONE), CSpectrum::CurveColor(16));
    EXPECT_EQ(CSpectrum::UnitColor(Dimension::MASS), 0U);
    EXPECT_EQ(CSpectrum::ColourName(CSpectrum::Colour(MatType{4096}), false), L"Steel blue");
    EXPECT_EQ(CSpectrum::ColourName(CSpectrum::Colour(MatType{0}), false), L"Silver");
}

}  // namespace
}  // namespace Korva::Data
