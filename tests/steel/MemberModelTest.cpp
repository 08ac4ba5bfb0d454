/*
 * Checks how CMemberPoint and CSubSpan are written as comma-separated lines and read back, and how
 * they compare, combine and print. A round trip writes an object with CSVLineOut and feeds the
 * line to CSVLineIn of another, which uses the line up. A refused line leaves the object and the
 * line as they were. Both types are numbered from 1 in text and from 0 by their index methods, and
 * that numbering links neighbours along a member.
 */
#include <random>

#include "kvutil/steel/MemberPoint.h"
#include "kvutil/steel/SubSpan.h"
#include "tests/support/TestSupport.h"

namespace Korva::Steel {
namespace {

using Data::CRestraint;
using enum CRestraint::Bits;

CMemberPoint Point(int number, double position, const CRestraint& restraint) {
    CMemberPoint point;
    point.Set1Index(number);
    point.SetPos(position);
    point.SetRestraint(restraint);
    return point;
}

CSubSpan LoadedSubSpan() {
    CSubSpan subSpan;
    subSpan.Set1Index(3);
    subSpan.SetForcesAll({1.5, 2, 3}, {4, 5, 6});
    subSpan.SetMomentsAll({7, -8e6, 9}, {10, 11, 12});
    subSpan.SetRestraint({F1L, Data::SHR_CENTRE, 0.25});
    return subSpan;
}

TEST(MemberCsv, LinesHaveADecimalPointInEveryLocale) {
    // German number formatting writes 1.5 as 1,5, and that comma would split one field into two.
    const Testing::GermanProcess german;

    const CMemberPoint point = Point(2, 1.5, {ENCASTRE, Data::SHR_CENTRE, 0.1});
    CString line = point.CSVLineOut();
    EXPECT_EQ(line, L"2,1.5,Fixed *,0.1\n");
    CMemberPoint readPoint;
    readPoint.CSVLineIn(line);
    EXPECT_EQ(readPoint, point);
    EXPECT_EQ(readPoint.GetRestraint().LoadHeight(), 0.1);
    EXPECT_EQ(line, L"");

    line = LoadedSubSpan().CSVLineOut();
    EXPECT_EQ(line, L"3,1.5,2,3,4,5,6,7,-8E+06,9,10,11,12,F1L *,0.25\n");
    // Remove returns the number of commas it takes out and changes its string, so it works on a
    // copy while line is still to be read. The 15 columns give 14 commas on both sides.
    EXPECT_EQ(CString(line).Remove(L','), CSubSpan::CSVTitleLine().Remove(L','));
    CSubSpan readSubSpan;
    readSubSpan.CSVLineIn(line);
    EXPECT_EQ(readSubSpan, LoadedSubSpan());
}

TEST(MemberCsv, AnyRestraintReadsBackWithTheSameConsistentBits) {
    // The fixed seed gives the same 5000 restraints in each run, so a failure can be repeated.
    std::mt19937 random(1);
    for (int i = 0; i < 5000; ++i) {
        // From a few bits to half of them, since many together imply nearly all the rest.
        int flags = ALL_RESTRAINTS;
        for (int halvings = 0; halvings <= i % 4; ++halvings) {
            // Each pass clears about half of the bits that are left, so four passes keep about 1
            // in 16.
            flags &= static_cast<int>(random());
        }
        CRestraint restraint(flags, Data::SHR_CENTRE, i % 3 - 1.0);
        // Two in five restraints carry a moment, -0.5 or +0.5, so both signs occur.
        if (i % 5 < 2) restraint.SetForcesAndMoments({}, {0, i % 5 - 0.5, 0}, true);

        CString line = Point(1, 0, restraint).CSVLineOut();
        SCOPED_TRACE(Platform::ToUtf8(line));
        CMemberPoint point;
        point.CSVLineIn(line);
        CRestraint read = point.GetRestraint();

        // The two sides may differ in bits that follow from others, so both are completed before
        // they are compared.
        read.MakeConsistent();
        restraint.MakeConsistent();
        ASSERT_EQ(read.RestFlag(), restraint.RestFlag());
        ASSERT_EQ(read.LoadHeight(), restraint.LoadHeight());
    }
}

TEST(MemberCsv, NumbersReadBackExactly) {
    // A double such as 1.0 / 3 can need 17 digits to read back unchanged, and 5e-324 is the
    // smallest one above zero.
    for (const double value : {12.3456789, 0.1, 1.0 / 3, -8e6, 1234567.5, 6.02214076e23, 5e-324}) {
        SCOPED_TRACE(value);
        const CMemberPoint point = Point(2, value, {F1L, Data::SHR_CENTRE, value});
        CString line = point.CSVLineOut();
        CMemberPoint read;
        ASSERT_TRUE(read.CSVLineIn(line));
        EXPECT_EQ(read.GetPos(), value);
        EXPECT_EQ(read.GetRestraint().LoadHeight(), value);

        CSubSpan subSpan;
        subSpan.SetMomentsAll({value, -value, 0}, {0, 0, value});
        CSubSpan readSubSpan;
        ASSERT_TRUE(readSubSpan.CSVLineIn(subSpan.CSVLineOut()));
        EXPECT_EQ(readSubSpan, subSpan);
    }
    // Reading back exactly does not call for a long text: the nine digits are written without a
    // tail of rounding.
    EXPECT_EQ(Point(1, 12.3456789, {}).CSVLineOut(), L"1,12.3456789,Free,0\n");
}

TEST(MemberCsv, AnIntegerBeyond32BitsIsRefused) {
    const CMemberPoint before = Point(9, 9, {F2W, Data::TOP_FLANGE, 9});
    // The largest 32-bit integer is 2147483647, and -2147483649 is one below the smallest.
    // 4294967298 is 2^32 + 2, which would pass for index 2 if its upper bits were dropped.
    for (const wchar_t* text :
         {L"2,1.5,99999999999,0", L"2,1.5,-2147483649,0", L"2,1.5,99999999999 ,0",
          L"4294967298,1.5,Pinned,0", L"99999999999999999999999,0,Free,0"}) {
        SCOPED_TRACE(Platform::ToUtf8(text));
        CString line = text;
        CMemberPoint point = before;
        EXPECT_FALSE(point.CSVLineIn(line));
        EXPECT_EQ(point, before);
        EXPECT_EQ(line, text);

        CSubSpan subSpan = LoadedSubSpan();
        CString subSpanLine = text;
        // Puts twelve force and moment fields in place of the position, which makes a sub-span
        // line with the same bad integer.
        subSpanLine.Replace(L",1.5,", L",1,2,3,4,5,6,7,8,9,10,11,12,");
        EXPECT_FALSE(subSpan.CSVLineIn(subSpanLine));
        EXPECT_EQ(subSpan, LoadedSubSpan());
    }
    CMemberPoint point;
    CString line = L"2,1.5,2147483647,0";
    EXPECT_TRUE(point.CSVLineIn(line));
    EXPECT_EQ(point.GetRestraint().RestFlag(), 2147483647);
}

TEST(MemberCsv, OlderAndDamagedLines) {
    const std::pair<CString, CMemberPoint> cases[] = {
        {L"2,1.5,67,0", Point(2, 1.5, {67, Data::TOP_FLANGE, 0})},
        {L"2,1.5,12,0", Point(2, 1.5, {12, Data::TOP_FLANGE, 0})},
        {L" 2 ,1.5, 67 ,0", Point(2, 1.5, {67, Data::TOP_FLANGE, 0})},
        {L"2,,Pinned,0.5", Point(2, 0, {PINNED, Data::SHR_CENTRE, 0.5})},
        {L"x,1.5m,welded,0.5", Point(9, 1.5, {F2W, Data::TOP_FLANGE, 0.5})},
        {L"2", Point(2, 0, {})},
    };
    // Takes copies, as CSVLineIn changes the line it reads.
    for (auto [line, expected] : cases) {
        SCOPED_TRACE(Platform::ToUtf8(line));
        // The old values show how a field is treated: an empty or absent one becomes zero, while
        // unreadable text such as x or welded leaves the 9 or F2W in place. 1.5m is read as far as
        // its number goes.
        CMemberPoint point = Point(9, 9, {F2W, Data::TOP_FLANGE, 9});
        EXPECT_TRUE(point.CSVLineIn(line));
        EXPECT_EQ(point, expected);
    }
}

TEST(MemberModel, NeighboursAgreeOnTheirIndices) {
    const CSubSpan subSpan = LoadedSubSpan();
    const CMemberPoint left = Point(3, 9, {});
    const CMemberPoint right = Point(4, 1, {});
    // Sub-span 3 runs from point 3 to point 4, so it shares its index with the point on its left.
    EXPECT_EQ(subSpan.IndexCSS(), 2);
    EXPECT_EQ(left.IndexCSSRight(), 2);
    EXPECT_EQ(right.IndexCSSLeft(), 2);
    EXPECT_EQ(subSpan.IndexCMPLeft(), left.CMPIndex());
    EXPECT_EQ(subSpan.IndexCMPRight(), right.CMPIndex());
    // Order goes by number and not by position: 3 comes before 4 although the points lie at 9 and
    // 1.
    EXPECT_LT(left, right);
    EXPECT_NE(left, Point(3, 9, {F1L, Data::SHR_CENTRE, 0}));
}

TEST(MemberModel, Envelopes) {
    CSubSpan other;
    // The NAN gives way to the 3 of the other sub-span in both envelopes. Moments that are not set
    // count as 0, and the sign matters, so the greatest of -8e6 and 0 is 0.
    other.SetForcesAll({2, -7, NAN}, {5, 5, 5});

    CSubSpan greatest;
    greatest.SetForcesAll({2, 2, 3}, {5, 5, 6});
    greatest.SetMomentsAll({7, 0, 9}, {10, 11, 12});
    EXPECT_EQ(CSubSpan::Max(LoadedSubSpan(), other), greatest);

    CSubSpan least;
    least.SetForcesAll({1.5, -7, 3}, {4, 5, 5});
    least.SetMomentsLeft({0, -8e6, 0});
    EXPECT_EQ(CSubSpan::Min(LoadedSubSpan(), other), least);
}

TEST(MemberModel, ReportText) {
    Data::CUnit units;
    units.SetUnitkNm();
    const Util::CDesFormat format(units);
    EXPECT_EQ(Point(2, 1.5, {}).GetString(format),
              L"MemberPoint 2\n\tPosition: 1.500m\n\tPoint Restraint:\n"
              L"\tRestraints set:\n\t\tnone\n");

    CSubSpan subSpan;
    subSpan.SetForcesAll({1e3, 2e3, 3e3}, {7e3, 0, 0});
    subSpan.SetMomentsAll({4e3, 5e3, 6e3}, {0, 0, 8e3});
    // Values are held in N and Nm and scaled when printed, so 1e3 appears as 1.000kN. Zero prints
    // as 0.0.
    EXPECT_EQ(subSpan.GetString(format),
              L"SubSpan 1\n"
              L"\tLH end:\tForce <i>(x,y,z in XOB element axes):</i>\n"
              L"\t\t1.000kN,\t2.000kN,\t3.000kN\n"
              L"\t\tMoment <i>(xx,yy,zz in XOB element axes):</i>\n"
              L"\t\t4.000kNm,\t5.000kNm,\t6.000kNm\n"
              L"\tRH end:\tForce <i>(x,y,z in XOB element axes):</i>\n"
              L"\t\t7.000kN,\t0.0kN,\t0.0kN\n"
              L"\t\tMoment <i>(xx,yy,zz in XOB element axes):</i>\n"
              L"\t\t0.0kNm,\t0.0kNm,\t8.000kNm\n"
              L"\tSpan Restraint:\n\tRestraints set:\n\t\tnone\n");
}

}  // namespace
}  // namespace Korva::Steel
