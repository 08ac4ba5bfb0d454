/*
 * Checks how CMemberResult gathers the utilisations, flags and text of a member check. Local
 * values and verbose text go to the current slot, so IniDynaArray and SetCurSubSpan come before
 * their setters, while buckling and overall values belong to the whole member. A setter can raise
 * the totals above its own value, and a value above 1 also sets failure flags. The tests drive the
 * setters through tables of member pointers and then look at totals, flags, report text and sums
 * of results.
 */
#include <cmath>

#include "kvutil/algebra/Scalar.h"
#include "kvutil/steel/MemberResult.h"
#include "tests/support/TestSupport.h"

namespace Korva::Steel {
namespace {

using R = CMemberResult;

// The next double after 1, used to show that 1 itself passes and that the smallest excess fails.
const double kJustOverOne = std::nextafter(1.0, 2.0);

/// Slot i has the verbose text "A" + i.
R WithSlots(const std::vector<double>& utilisations,
            void (R::*set)(double) = &R::SetUtilLocalAxial) {
    R result;
    result.IniDynaArray(static_cast<int>(utilisations.size()));
    for (int slot = 0; slot < std::ssize(utilisations); ++slot) {
        result.SetCurSubSpan(slot);
        (result.*set)(utilisations[slot]);
        result.AddVerbose(CString(static_cast<wchar_t>(L'A' + slot)));
    }
    // The last slot stays current, so a local setter called on the returned object writes there.
    return result;
}

TEST(MemberResult, LocalChecksRaiseTheirTotalsAndFailAboveOne) {
    struct Check {
        void (R::*set)(double);
        double (R::*get)(int) const;
        double (R::*max)(int*) const;
        int failure;
    };
    // The failure codes share 0x7, add 0x10 for a local check, and name the single check in a
    // higher bit, as in 0x1017 for axial.
    const Check checks[] = {
        {&R::SetUtilLocalCombined, &R::UtilLocalCombined, &R::MaxUtilLocalCombined, 0x17},
        {&R::SetUtilLocalAxial, &R::UtilLocalAxial, &R::MaxUtilLocalAxial, 0x1017},
        {&R::SetUtilLocalMomMajor, &R::UtilLocalMomMajor, &R::MaxUtilLocalMomMajor, 0x2017},
        {&R::SetUtilLocalMomMinor, &R::UtilLocalMomMinor, &R::MaxUtilLocalMomMinor, 0x4017},
        {&R::SetUtilLocalShearMajor, &R::UtilLocalShearMajor, &R::MaxUtilLocalShearMajor, 0x8017},
        {&R::SetUtilLocalShearMinor, &R::UtilLocalShearMinor, &R::MaxUtilLocalShearMinor, 0x10017},
        {&R::SetUtilLocalTorsion, &R::UtilLocalTorsion, &R::MaxUtilLocalTorsion, 0x20017},
    };
    for (const Check& check : checks) {
        SCOPED_TRACE(check.failure);
        int slot = -1;
        EXPECT_EQ((WithSlots({0, -1}, check.set).*check.max)(&slot), 0);
        // With no value above 0 there is no governing slot, and the caller's variable keeps its
        // -1.
        EXPECT_EQ(slot, -1);

        // Slot 2 is current, and the 0.5 that follows must not lower its 0.9. Slots 1 and 2 tie
        // for the maximum, and the first is reported.
        R result = WithSlots({0.2, 0.9, 0.9}, check.set);
        (result.*check.set)(0.5);
        EXPECT_EQ((result.*check.get)(2), 0.9);
        EXPECT_EQ((result.*check.max)(&slot), 0.9);
        EXPECT_EQ(slot, 1);
        EXPECT_EQ(result.UtilLocalCombined(0), 0.2);
        EXPECT_EQ(result.GetFlags(), 0);

        (result.*check.set)(1);
        EXPECT_EQ(result.GetFlags(), 0);
        (result.*check.set)(kJustOverOne);
        EXPECT_EQ(result.GetFlags(), check.failure);
        (result.*check.set)(NAN);
        // NAN compares false with any limit, so a plain test for more than 1 would let it pass. It
        // has to count as Infinity.
        EXPECT_EQ(result.UtilOverAll(), Infinity());

        // Needs a new result, since the value just over 1 has already set the flags of the other.
        R unknown;
        (unknown.*check.set)(NAN);
        EXPECT_EQ(unknown.GetFlags(), check.failure);
    }
}

TEST(MemberResult, BucklingAndOverallChecksFailAboveOne) {
    struct Check {
        void (R::*set)(double);
        double (R::*get)() const;
        int failure;
    };
    // Buckling adds 0x20 where local checks add 0x10, and the overall value sets the common 0x7
    // alone.
    const Check checks[] = {
        {&R::SetUtilBucklingCombined, &R::UtilBucklingCombined, 0x27},
        {&R::SetUtilBucklingLT, &R::UtilBucklingLT, 0x127},
        {&R::SetUtilBucklingAxialMajor, &R::UtilBucklingAxialMajor, 0x227},
        {&R::SetUtilBucklingAxialMinor, &R::UtilBucklingAxialMinor, 0x427},
        {&R::SetUtilBucklingAxialTorsion, &R::UtilBucklingAxialTorsion, 0x1000027},
        {&R::SetUtilBucklingAxialFlexuralTorsion, &R::UtilBucklingAxialFlexuralTorsion, 0x2000027},
        {&R::SetUtilOverAll, &R::UtilOverAll, 0x7},
    };
    for (const Check& check : checks) {
        SCOPED_TRACE(check.failure);
        R result;
        (result.*check.set)(1);
        EXPECT_EQ((result.*check.get)(), 1);
        EXPECT_EQ(result.UtilOverAll(), 1);
        EXPECT_FALSE(result.HasFailed());
        // The summary marks failures in red, so the word must be absent at exactly 1.
        EXPECT_EQ(result.GetSummary().Find(L"red"), -1);
        (result.*check.set)(kJustOverOne);
        EXPECT_EQ(result.GetFlags(), check.failure);

        for (const double u : {5.0, double(NAN)}) {
            R failed;
            (failed.*check.set)(u);
            EXPECT_EQ(failed.GetFlags(), check.failure);
            EXPECT_TRUE(failed.HasFailed());
        }
    }
}

TEST(MemberResult, ASlotThatDoesNotExistThrows) {
    for (const int slot : {-1, 1}) {
        R result;
        // A new result has slot 0 alone. Choosing another is accepted, and the error comes with
        // the first read or write there.
        result.SetCurSubSpan(slot);
        EXPECT_THROW(result.SetUtilLocalTorsion(2), std::out_of_range);
        EXPECT_THROW(result.AddVerbose(L"lost"), std::out_of_range);
        EXPECT_THROW(result.UtilLocalCombined(slot), std::out_of_range);
    }
}

TEST(MemberResult, FlagsEscalate) {
    // Adding a detailed flag also sets more general ones, so more bits come back than were passed
    // in. NOT_CHECKED stays by itself.
    const std::pair<int, int> cases[] = {
        {R::INFO_LOCAL_SLENDER_WEB, 0x300001},
        {R::INFO_MEMBER_SLENDER, 0x800003},
        {R::NOT_CHECKED, 0x8},
    };
    for (const auto& [added, expected] : cases) {
        R result;
        result.AddFlags(added);
        EXPECT_EQ(result.GetFlags(), expected);
    }

    R result;
    result.SetFlags(R::FAIL);
    result.AddFlags(R::NOT_CHECKED);
    EXPECT_FALSE(result.TestFlags(R::FAIL | R::WARNING));
}

TEST(MemberResult, GuardsIndentEveryLine) {
    R result;
    {
        // A guard indents for as long as it lives, so the braces of this test set the depth. A
        // null result is allowed and has no effect.
        const CResultIndentBoth both(&result);
        const CResultIndentBoth none(nullptr);
        result.AddBoth(L"a\nb");
        {
            const CResultIndentVerbose verbose(&result);
            // The text so far stops in mid-line after b, so c joins that line without a tab. The d
            // starts a new line and gets one tab in the brief text and two in the verbose.
            result.AddBoth(L"c\nd\n");
        }
        const CResultIndentBrief brief(&result);
        result.AddBoth(L"e\n");
    }
    result.AddBoth(L"f\n");
    EXPECT_EQ(result.GetBrief(), L"\ta\n\tbc\n\td\n\t\te\nf\n");
    EXPECT_EQ(result.GetVerbose(), L"\ta\n\tbc\n\t\td\n\te\nf\n");
    EXPECT_EQ(R::Tabify(L"", 2, true), L"\t\t");
    EXPECT_EQ(R::Tabify(L"a\nb", -1, true), L"a\nb");
}

TEST(MemberResult, DisabledTextStaysDisabledWhenCleared) {
    R result = WithSlots({2, 0});
    // Hides the text that the slots already hold and ignores what is added later; the getters
    // return a notice instead.
    result.EnableText(false);
    result.AddBoth(L"ignored");
    EXPECT_EQ(result.GetBrief(), L"Brief results not stored\n");
    EXPECT_EQ(result.GetVerbose(), L"Verbose results not stored\n");

    // One operand with its text disabled is enough to disable the text of the sum.
    const R sum = result + WithSlots({0, 0});
    EXPECT_FALSE(sum.TextEnabled());
    EXPECT_EQ(sum.CurSubSpan(), 0);
    EXPECT_EQ(sum.GetVerbose(), L"Verbose results not stored\nVerbose results not stored\n");

    result.Clear();
    // Clear keeps the text switch off, yet the result equals a new one, so equality does not look
    // at that switch.
    EXPECT_EQ(result, R());
    EXPECT_FALSE(result.TextEnabled());
}

TEST(MemberResult, CriticalText) {
    EXPECT_EQ(R().GetCritical(), L"");
    EXPECT_EQ(WithSlots({0, 0, 0}).GetCritical(), L"AC");
    // Slot 0 opens the text, then come the slots that govern a check, then the buckling text from
    // the last slot. Here slot 0 governs as well, so A appears twice.
    EXPECT_EQ(WithSlots({0.9, 0.2, 0}).GetCritical(), L"AAC");

    R result = WithSlots({0, 0, 1.1, 1.5, 0});
    // Slot 3 governs with 1.5. Slot 2 is also above 1, but it leads in no check and is left out.
    EXPECT_EQ(result.GetCritical(), L"ADE");
    result.SetCurSubSpan(2);
    // Slot 2 now governs torsion and joins the text. With local first off the buckling text comes
    // from slot 1, so B closes it until buckling is switched off.
    result.SetUtilLocalTorsion(1.01);
    result.SetLocalFirst(false);
    EXPECT_EQ(result.GetCritical(), L"ACDB");
    result.SetIncBuckChk(false);
    EXPECT_EQ(result.GetCritical(), L"ACD");
}

TEST(MemberResult, Summary) {
    R result;
    // With no load flags set, 14 utilisations, two headings and the word None make 17 lines.
    EXPECT_EQ(result.GetSummary().Remove(L'\n'), 17);
    EXPECT_TRUE(result.GetSummary().str().ends_with(L"<h4>Flags:</h4>\n\tNone\n"));

    result.SetLoadFlags(R::LOAD_MINOR);
    result.SetUtilLocalMomMinor(0.25);
    result.SetUtilLocalShearMinor(0.5);
    result.SetUtilBucklingLT(1.5);
    // Under LOAD_MINOR the axial value gets no line of its own. It shows through LocalCombined as
    // 1.000, which is not marked, since 1 still passes.
    result.SetUtilLocalAxial(1);
    EXPECT_EQ(result.GetSummary(),
              L"<h4>Utilization factors:</h4>\n"
              L"\tLocalMomMinor               \t<b><b>0.2500</b></b>\n"
              L"\tLocalShearMinor             \t<b><b>0.5000</b></b>\n"
              L"\tBucklingLT                  \t<b><red><b>1.500</b>(!)</red></b>\n"
              L"\tBucklingCombined            \t<b><red><b>1.500</b>(!)</red></b>\n"
              L"\tLocalCombined               \t<b><b>1.000</b></b>\n"
              L"\tUtilOverAll                 \t<b><red><b>1.500</b>(!)</red></b>\n"
              L"<h4>Flags:</h4>\n"
              L"\t<blue>NOTIFY</blue>\n\t<orange>WARNING</orange>\n\t<red>FAIL</red>\n"
              L"\t<red>FAIL BUCKLE</red>\n\t<red>FAIL BUCKLE LAT_TORS</red>\n");
}

TEST(MemberResult, ASumHidesNoUtilisation) {
    R sum = WithSlots({0.9, 0.1});
    sum.AddBrief(L"left ");
    sum.SetUtilBucklingLT(0.7);
    R other = WithSlots({0.2, 2.0, 0.3});
    other.AddBrief(L"right");
    other.SetUtilBucklingAxialMinor(0.8);
    other.SetLoadFlags(R::LOAD_AXIAL);
    // Slots are matched by index and keep the larger value, and the third slot of the right side
    // is added to the two on the left.
    sum += other;

    EXPECT_EQ(sum.UtilLocalAxial(0), 0.9);
    EXPECT_EQ(sum.UtilLocalAxial(1), 2.0);
    EXPECT_EQ(sum.UtilLocalCombined(2), 0.3);
    EXPECT_EQ(sum.UtilBucklingLT(), 0.7);
    // The 0.7 and 0.8 come from different checks on different sides, and the combined value is the
    // larger, not their sum.
    EXPECT_EQ(sum.UtilBucklingCombined(), 0.8);
    EXPECT_EQ(sum.UtilOverAll(), 2.0);
    EXPECT_TRUE(sum.HasFailed());
    EXPECT_EQ(sum.GetLoadFlags(), R::LOAD_AXIAL);
    EXPECT_EQ(sum.CurSubSpan(), 1);
    EXPECT_EQ(sum.GetBrief(), L"left right");
    EXPECT_EQ(sum.GetVerbose(), L"AABB");
}

}  // namespace
}  // namespace Korva::Steel
