/*
 * Checks the effective lengths that CCodeShare takes from Tables 13 and 14 of BS5950-1:2000. A
 * test describes the ends by CRestraint objects, passes them with the segment length and the
 * direction of bending, and compares the length returned. An attached CMemberResult also receives
 * the chosen condition as verbose text and, where no condition applies, a buckling failure to go
 * with the returned Infinity. With a null result the length is still returned.
 */
#include "kvutil/algebra/Scalar.h"
#include "kvutil/steel/CodeShare.h"
#include "tests/support/TestSupport.h"

namespace Korva::Steel {
namespace {

using Data::CRestraint;
using enum CRestraint::Bits;

constexpr double kL = 10;
// With this length and depth 1.0L is 10 and 2D adds 0.5, so 1.2L+2D comes to 12.5.
constexpr double kD = 0.25;
constexpr auto kTopInCompression = CCodeShare::NEGATIVE_MOMENT;

CRestraint Of(int flags) {
    return {flags, Data::SHR_CENTRE, 0};
}

CRestraint Bent(int flags, double my, bool useMomentSign = true) {
    CRestraint restraint = Of(flags);
    restraint.SetForcesAndMoments({}, {0, my, 0}, useMomentSign);
    return restraint;
}

CString Table13Line(const CString& condition) {
    return L"<i>BS5950-1:2000 Table 13 and clause 4.3.5.2</i> condition: " + condition + L"\n";
}

TEST(Table13, EveryCondition) {
    struct Case {
        int flags;
        double normal, destabilizing;
        CString normalText, destabilizingText;
    };
    const Case cases[] = {
        {ENCASTRE, 7, 8.5, L"0.7L", L"0.85L"},
        {F1L | TP | F1W | F2P, 7.5, 9, L"0.75L", L"0.9L"},
        {PARTIAL_ROTATIONAL, 8, 9.5, L"0.8L", L"0.95L"},
        {F1L | TP | F1P, 8.5, 10, L"0.85L", L"1.0L"},
        {PINNED | F2W, 10, 12, L"1.0L", L"1.2L"},
        {F2L | TP, 10.5, 12.5, L"1.0L+2D", L"1.2L+2D"},
        {MINV | TF, 12.5, 14.5, L"1.2L+2D", L"1.4L+2D"},
        {F1L, 10, 12, L"1.0L", L"1.2L"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        CMemberResult result;
        // Both calls share one result, so its verbose text collects the normal line first and the
        // destabilizing one after it.
        const auto length = [&](bool destabilizing) {
            return CCodeShare(&result).BS5950_1_2000_Table13(kL, kD, kTopInCompression, Of(c.flags),
                                                             destabilizing, false);
        };
        EXPECT_DOUBLE_EQ(length(false), c.normal);
        EXPECT_DOUBLE_EQ(length(true), c.destabilizing);
        EXPECT_EQ(result.GetVerbose(), Table13Line(c.normalText + L"(normal)") +
                                           Table13Line(c.destabilizingText + L"(destabilizing)"));
        EXPECT_EQ(result.GetFlags(), 0);
    }
}

TEST(Table13, TheCompressionFlangeMustBeHeld) {
    const auto length = [](CCodeShare::LT_BuckleDirection direction, const CRestraint& end,
                           bool endSwitch = false) {
        return CCodeShare(nullptr).BS5950_1_2000_Table13(kL, kD, direction, end, false, endSwitch);
    };
    // The direction passed in wins over the recorded moment, so F1L gives 10 here although the
    // moment is +5. RECORDED_MOMENT goes by the moment itself: -5 gives 10 and +5 gives Infinity.
    EXPECT_EQ(length(CCodeShare::NEGATIVE_MOMENT, Bent(F1L, 5)), kL);
    EXPECT_EQ(length(CCodeShare::POSITIVE_MOMENT, Bent(F1L, -5)), Infinity());
    EXPECT_EQ(length(CCodeShare::RECORDED_MOMENT, Bent(F1L, -5)), kL);
    EXPECT_EQ(length(CCodeShare::RECORDED_MOMENT, Bent(F1L, 5)), Infinity());
    EXPECT_EQ(length(kTopInCompression, Bent(F1L, -5, false)), Infinity());
    // The end switch turns the answer for F1L from 10 to Infinity, while PINNED keeps its 10.
    EXPECT_EQ(length(kTopInCompression, Of(F1L), true), Infinity());
    EXPECT_EQ(length(kTopInCompression, Of(PINNED), true), kL);
}

TEST(Table13, TwoEnds) {
    CMemberResult result;
    result.AddBoth(L"Segment\n");
    const auto length = [&](int end1, int end2) {
        return CCodeShare(&result).BS5950_1_2000_Table13(kL, kD, kTopInCompression, Of(end1),
                                                         Of(end2), false, false, true);
    };
    // The length is the mean of the two ends: F1L gives 10 and ENCASTRE 7, so (10 + 7) / 2 = 8.5.
    EXPECT_DOUBLE_EQ(length(F1L, ENCASTRE), 8.5);
    EXPECT_DOUBLE_EQ(length(PINNED, PINNED), 10);
    EXPECT_FALSE(result.HasFailed());

    // The same two ends in the other order have no length, so the order matters under these
    // switches.
    EXPECT_EQ(length(ENCASTRE, F1L), Infinity());
    EXPECT_EQ(result.GetFlags(), 0x127);
    EXPECT_EQ(result.UtilBucklingLT(), Infinity());
    EXPECT_EQ(result.GetBrief(), L"Segment\n");
    // The text of all three calls, as they share the result. The two PINNED ends wrote a single
    // line, so equal conditions are reported once.
    EXPECT_EQ(result.GetVerbose(), L"Segment\n" + Table13Line(L"1.0L(normal)") +
                                       Table13Line(L"0.7L(normal)") + Table13Line(L"1.0L(normal)") +
                                       Table13Line(L"0.7L(normal)") + Table13Line(L"?"));
}

TEST(Table13, TwoEndsLeaveTheResultsSlotAndSettings) {
    for (const bool text : {true, false}) {
        SCOPED_TRACE(text);
        CMemberResult result;
        result.IniDynaArray(5);
        result.EnableText(text);
        result.SetCurSubSpan(3);
        result.SetIncBuckChk(false);
        result.SetLocalFirst(false);
        // With the text off this is a notice that nothing is stored, which the call must leave as
        // it is.
        const CString verbose = result.GetVerbose();
        EXPECT_EQ(CCodeShare(&result).BS5950_1_2000_Table13(kL, kD, kTopInCompression, Of(F1L),
                                                            Of(ENCASTRE), false, false, false),
                  8.5);

        EXPECT_EQ(result.CurSubSpan(), 3);
        EXPECT_FALSE(result.IncBuckChk());
        EXPECT_EQ(result.TextEnabled(), text);
        EXPECT_EQ(result.GetVerbose(),
                  text ? Table13Line(L"1.0L(normal)") + Table13Line(L"0.7L(normal)") : verbose);
        // Shows where the result points after the call: the value must land in slot 3 and not in
        // slot 0.
        result.SetUtilLocalMomMajor(1.5);
        EXPECT_EQ(result.UtilLocalMomMajor(3), 1.5);
        EXPECT_EQ(result.UtilLocalMomMajor(0), 0);
        // With the buckling text taken from slot 1, which is empty, as the only critical slot.
        if (text) {
            EXPECT_EQ(result.GetCritical(),
                      Table13Line(L"1.0L(normal)") + Table13Line(L"0.7L(normal)"));
        }
    }
}

TEST(Table14, EveryCondition) {
    const int supports[] = {F2L, F1L | TP, PINNED, ENCASTRE};
    const int tips[] = {F1L, F2L, TR, PINNED};
    // Rows are supports, columns are tips, and a value is the table's factor times 10. F2L with an
    // F1L tip gives 3.0 x 10 = 30, or 7.5 x 10 = 75 under a destabilizing load.
    const double normal[4][4] = {{30, 27, 24, 21}, {20, 18, 16, 14}, {10, 9, 8, 7}, {8, 7, 6, 5}};
    const double destabilizing[4][4] = {
        {75, 75, 45, 36}, {50, 50, 30, 24}, {25, 25, 15, 12}, {14, 14, 6, 5}};
    for (int s = 0; s < 4; ++s) {
        for (int t = 0; t < 4; ++t) {
            const auto length = [&](bool isDestabilizing) {
                return CCodeShare(nullptr).BS5950_1_2000_Table14(
                    kL, kTopInCompression, Of(supports[s]), Of(tips[t]), isDestabilizing);
            };
            EXPECT_DOUBLE_EQ(length(false), normal[s][t]) << s << t;
            EXPECT_DOUBLE_EQ(length(true), destabilizing[s][t]) << s << t;
        }
    }
}

TEST(Table14, TipMomentsAndFailure) {
    CMemberResult result;
    const auto length = [&](const CRestraint& support, const CRestraint& tip, bool destabilizing) {
        // Drops the text of earlier calls, so GetVerbose shows the last one alone.
        result.ClearStrings();
        return CCodeShare(&result).BS5950_1_2000_Table14(kL, kTopInCompression, support, tip,
                                                         destabilizing);
    };
    // The support goes by its own moment-sign switch, not by the tip's.
    EXPECT_DOUBLE_EQ(length(Of(F2L), Bent(0, 5, false), false), 39);
    // A tip moment of 0.9 does not count and the length stays 30, whereas the 5 above raised it to
    // 1.3 x 30 = 39.
    EXPECT_DOUBLE_EQ(length(Of(F2L), Bent(0, 0.9), false), 30);
    // The increase is the larger of 30% of the length and 0.3 x kL, so 5 becomes 5 + 3 = 8 and not
    // 6.5. The moment of -1 counts despite its sign.
    EXPECT_DOUBLE_EQ(length(Of(ENCASTRE), Bent(PINNED, -1), true), 8);
    EXPECT_EQ(result.GetVerbose(),
              L"<i>BS5950-1:2000 Table 14</i> condition: d4 (destabilizing) 0.5*L\n"
              L"Le increased due to tip moment: <i>BS5950-1:2000 cl. 4.3.5.4</i>\n");
    EXPECT_FALSE(result.HasFailed());

    // F1L without TP matches no support row, while the free tip still finds column 1, hence the ?1
    // in the text.
    EXPECT_EQ(length(Of(F1L), Of(0), false), Infinity());
    EXPECT_EQ(result.GetVerbose(), L"<i>BS5950-1:2000 Table 14</i> condition: ?1 Infinity*L\n");
    EXPECT_EQ(result.GetFlags(), 0x127);
}

}  // namespace
}  // namespace Korva::Steel
