/*
 * Checks the unit set itself: its presets, the factors it multiplies into conversions, its lookup
 * of labels and its comparison. Base dimensions hold a label and a factor that can be set, while
 * derived ones such as MOMENT are computed from them and refuse to be set. Several tests compare a
 * whole set with a fresh one to show that nothing else changed.
 */
#include <cmath>
#include <memory>
#include <numbers>

#include "kvutil/units/Unit.h"
#include "tests/support/TestSupport.h"

namespace Korva::Data {
namespace {

using enum Dimension;

TEST(Unit, ConvertsNothingAtFirst) {
    const CUnit units;
    // Numbers are tried from -1 up to 299, whether or not they name a dimension; PERCENT alone has
    // a factor other than 1.
    for (int number = -1; number < 300; ++number) {
        EXPECT_EQ(units.Conversion(Dimension{number}), Dimension{number} == PERCENT ? 100 : 1);
    }
    EXPECT_EQ(units.BuildUnitString(), L"N  (m, m, m)  kg  Pa  (s, s, s)  °C  m/s²  J");
    // Factors of 1 are not enough to count as SI: the summary above has °C where SetUnitSi gives
    // K.
    EXPECT_FALSE(units.IsUnitSi());
}

TEST(Unit, EachSystemIsToldFromTheOthers) {
    const struct {
        void (CUnit::*select)();
        bool (CUnit::*isSelected)() const;
        const wchar_t* summary;
    } systems[] = {
        {&CUnit::SetUnitSi, &CUnit::IsUnitSi, L"N  (m, m, m)  kg  Pa  (s, s, s)  K  m/s²  J"},
        {&CUnit::SetUnitkNm, &CUnit::IsUnitkNm,
         L"kN  (m, mm, cm)  t  N/mm²  (s, min, day)  °C  m/s²  MJ"},
        {&CUnit::SetUnitkNm_ms, &CUnit::IsUnitkNm_ms,
         L"kN  (m, mm, cm)  kg  N/mm²  (ms, min, day)  °C  m/s²  kJ"},
        {&CUnit::SetUnitKipft, &CUnit::IsUnitKipft,
         L"kip  (ft, in, in)  lb  kip/in²  (s, min, day)  °F  ft/s²  ft.lbf"},
        {&CUnit::SetUnitKipin, &CUnit::IsUnitKipin,
         L"kip  (in, in, in)  lb  ksi  (s, min, day)  °F  ft/s²  in.lbf"},
    };
    CUnit units;
    // No preset touches the angle, and the checks for a preset ignore it, so this choice must
    // outlast the whole loop.
    units.SetCurSel(ANGLE, L"°");
    for (const auto& system : systems) {
        (units.*system.select)();
        EXPECT_EQ(units.BuildUnitString(), system.summary);
        for (const auto& other : systems) {
            // Rows are told apart by address, so both loops have to take them by reference; a copy
            // would never match.
            EXPECT_EQ((units.*other.isSelected)(), &other == &system) << system.summary;
        }
    }
    EXPECT_EQ(units.UnitString(ANGLE), L"°");
}

TEST(Unit, ConversionIsTheProductOfTheBasesInvolved) {
    CUnit units;
    units.SetUnitkNm();
    // Any product that used the mass would turn into NaN and fail, which shows that uninvolved
    // bases are left out.
    units.SetUnitFactor(MASS, NAN);
    EXPECT_EQ(units.Conversion(MOMENT), 1e-3);
    // 1000 mm per m, squared, over a length in m: 1e6. The next line is 100 cm per m to the fourth
    // power, 1e8.
    EXPECT_EQ(units.Conversion(CS_AREA_PER_LENGTH), 1e6);
    EXPECT_EQ(units.Conversion(SECOND_MOMENT_AREA), 1e8);
    EXPECT_EQ(units.Conversion(SECOND_MOMENT_AREA_IO), 1);
    units.SetCurSel(LENGTH, L"mm");
    EXPECT_DOUBLE_EQ(units.Conversion(PRESSURE), 1e-9);
}

TEST(Unit, OnlyACatalogueLabelBringsItsFactor) {
    CUnit units;
    EXPECT_TRUE(units.SetUnitString(ANGLE, L"°"));
    // An unlisted label is accepted but keeps the factor of the unit before it, here that of the
    // degree. Index -1 reads the current unit, and GetCurSel returns -1 when no entry matches.
    EXPECT_TRUE(units.SetUnitString(ANGLE, L"turn"));
    EXPECT_EQ(units.String(ANGLE, -1), L"turn");
    EXPECT_DOUBLE_EQ(units.Factor(ANGLE, -1), 180 / std::numbers::pi);
    EXPECT_EQ(units.Factor(ANGLE, 0), 1);
    EXPECT_EQ(units.GetCurSel(ANGLE), -1);

    EXPECT_EQ(units.FindUnit(FORCE, L"KN"), -1);
    EXPECT_EQ(units.FindUnitNoCase(FORCE, L"KN"), 1);
}

TEST(Unit, WhatIsRefusedChangesNothing) {
    CUnit units;
    EXPECT_FALSE(units.SetCurSel(FORCE, 6));
    EXPECT_FALSE(units.SetCurSel(ANGLE, -1));
    EXPECT_FALSE(units.SetCurSel(ANGLE, L"deg"));
    // None of these is a base dimension, so setters return false and the getters give an empty
    // label and a factor of 0.
    for (const Dimension other : {UNDEF, NONE, Dimension{16}, MOMENT}) {
        EXPECT_FALSE(units.SetCurSel(other, 0));
        EXPECT_FALSE(units.SetUnitFactor(other, 2));
        EXPECT_FALSE(units.SetUnitString(other, L"m"));
        EXPECT_FALSE(units.IsUnitMetric(other));
        EXPECT_EQ(units.String(other, -1), L"");
        EXPECT_EQ(units.Factor(other, -1), 0);
    }
    EXPECT_TRUE(units == CUnit());
}

TEST(Unit, EqualityIsOfLabelsAndFactorsAlone) {
    CUnit units;
    units.SetUnitKipin();
    units.m_sid = L"{a:b}";
    // Clone hands over a new object that the caller must delete. It copies m_sid, although the
    // comparison below ignores that field.
    const std::unique_ptr<CUnit> copy(units.Clone());
    EXPECT_EQ(copy->m_sid, units.m_sid);
    copy->m_sid.Empty();
    EXPECT_TRUE(*copy == units);

    copy->SetCurSel(STRESS, L"kip/in²");  // the same factor as "ksi"
    EXPECT_TRUE(*copy != units);
    units.SetUnitFactor(FORCE, NAN);
    // NaN is unequal to itself, so a set holding such a factor does not even equal itself.
    EXPECT_FALSE(units == units);
}

TEST(Unit, MetricLabels) {
    CUnit units;
    EXPECT_TRUE(units.IsUnitMetric(STRESS));
    EXPECT_FALSE(units.IsUnitMetric(VEL));
    units.SetCurSel(FORCE, L"tf");
    EXPECT_FALSE(units.IsUnitMetric(FORCE));
    units.SetUnitString(TIME, L"fortnight");
    // Even this label counts as metric, so the result does not prove that a unit belongs to SI.
    EXPECT_TRUE(units.IsUnitMetric(TIME));
}

TEST(Unit, DisplacementsBecomeMillimetresOrInches) {
    for (const auto& [from, to] :
         {std::pair(L"m", L"mm"), {L"cm", L"mm"}, {L"ft", L"in"}, {L"yd", L"yd"}}) {
        CUnit units, expected;
        units.SetUnitString(DISP, from);
        expected.SetUnitString(DISP, to);
        // The expected set differs from a fresh one only in DISP, so a change to any other label
        // or factor would fail as well. A yard has no counterpart and stays.
        EXPECT_TRUE(units.mm_or_inch() == expected) << from;
    }
}

}  // namespace
}  // namespace Korva::Data
