/*
 * Pins down the text class and the printf-style formatting by comparing results with literals. The
 * slicing and searching tests read one constant text. The editing test is a chain in which each
 * call works on what the one before left, so its steps can't be reordered.
 */
#include <map>
#include <unordered_set>

#include "kvutil/platform/CString.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace std::literals;

TEST(CString, SlicesAreClampedToTheText) {
    const CString text = L"flange";
    EXPECT_EQ(text.Left(2), L"fl");
    EXPECT_EQ(text.Left(-1), L"");
    EXPECT_EQ(text.Right(2), L"ge");
    EXPECT_EQ(text.Right(99), text);
    EXPECT_EQ(text.Mid(2, 3), L"ang");
    EXPECT_EQ(text.Mid(4, 99), L"ge");
    EXPECT_EQ(text.Mid(99), L"");
    // Index 6 is the length of the text, where operator[] reads the terminating zero; GetAt throws
    // for 7 and for -1.
    EXPECT_EQ(text[6], 0);
    EXPECT_THROW(text.GetAt(7), std::out_of_range);
    EXPECT_THROW(text.GetAt(-1), std::out_of_range);
}

TEST(CString, SearchesGiveMinusOneWhenTheyFail) {
    const CString text = L"a,b,c";
    EXPECT_EQ(text.Find(L',', 2), 3);
    EXPECT_EQ(text.Find(L"b,"), 2);
    // A negative start fails and isn't moved up to 0, from where the comma at index 1 would be
    // found.
    EXPECT_EQ(text.Find(L',', -1), -1);
    EXPECT_EQ(text.Find(L',', 9), -1);
    EXPECT_EQ(text.FindOneOf(L"cb"), 2);
    EXPECT_EQ(text.ReverseFind(L','), 3);
    EXPECT_EQ(text.ReverseFind(L';'), -1);
}

TEST(CString, EditsInPlace) {
    CString text = L" \taXa\r\n";
    EXPECT_EQ(text.Trim(), L"aXa");
    // The text becomes aaXaa. Inserted text isn't searched again, or replacing a by aa would never
    // end.
    EXPECT_EQ(text.Replace(L"a", L"aa"), 2);
    EXPECT_EQ(text.Replace(L"", L"?"), 0);
    // Index 99 is cut back to the end, which gives aaXaaµ! and its new length, 7.
    EXPECT_EQ(text.Insert(99, L"µ!"), 7);
    EXPECT_EQ(text.Delete(0), 6);
    EXPECT_EQ(text.Remove(L'!'), 1);
    EXPECT_EQ(text.MakeUpper(), L"AXAAµ");
    EXPECT_EQ(text.Trim(L"Aµ"), L"X");
    EXPECT_EQ(text.TrimRight(L'X'), L"");
}

TEST(CString, MixesWithLiteralsAndStandardTypes) {
    const CString web = L"web";
    EXPECT_EQ(L'[' + (L"a " + web + L" "s) + web + L']', L"[a web web]");
    EXPECT_TRUE(L"web" == web && web == L"web"s && L"web"sv == web && web != L"Web");
    EXPECT_TRUE(web < L"weld" && L"wall"s < web);
    EXPECT_EQ(web.CompareNoCase(L"WEB"), 0);
    EXPECT_LT(web.CompareNoCase(L"WEBS"), 0);
    EXPECT_GT(web.CompareNoCase(L"WALL"), 0);
    EXPECT_EQ((std::map<CString, int>{{web, 1}}.at(L"web")), 1);
    EXPECT_TRUE(std::unordered_set<CString>{web}.contains(L"web"));
}

TEST(WideFormat, TakesWideAndNarrowText) {
    EXPECT_EQ(FormatString(L"%s|%s|%s|%hs", L"µ", CString(L"²"), L"é"s, "€"), L"µ|²|é|€");
    // The star takes -2 from the arguments: the sign means left-aligned and the width is 2, so x
    // gets one blank after it.
    EXPECT_EQ(FormatString(L"%c%hc|%-4s|%4.2s|%*s|", L'°', 'C', L"kN", L"metre", -2, L"x"),
              L"°C|kN  |  me|x |");
    EXPECT_EQ(FormatString(L"%s", static_cast<const wchar_t*>(nullptr)), L"(null)");
}

TEST(WideFormat, WritesEverySizeOfNumber) {
    // %hu keeps the low 16 bits, so 65537 is written as 1.
    EXPECT_EQ(FormatString(L"%I64d %Id %lu %hu", -(1LL << 40), 1L << 33, ~0UL, 65537),
              L"-1099511627776 8589934592 18446744073709551615 1");
    EXPECT_EQ(FormatString(L"%02i %+i %#x %04hX %-3d|", 7, 7, 255, 0xAB, 1),
              L"07 +7 0xff 00AB 1  |");
    EXPECT_EQ(FormatString(L"%.1f %G %.*f %g%%", 2.26, 1e-10, 2, 0.5F, 50.0),
              L"2.3 1E-10 0.50 50%");
}

TEST(WideFormat, CopiesWhatIsNotAConversion) {
    // The copied %n and %y use up no argument, so the 5 is still there for %d.
    EXPECT_EQ(FormatString(L"%n %y %d %", 5), L"%n %y 5 %");
}

TEST(WideFormat, HasNoLengthLimitAndMayReadItsOwnTarget) {
    CString text(L'x', 1'000'000);
    // The text is both target and argument, so the result must be complete before the old
    // characters go. Its length is 2 * 1'000'000 + 302, the last part being the zero, the point
    // and 300 decimals.
    text.Format(L"%s%s%.300f", text, text, 0.0);
    EXPECT_EQ(text.GetLength(), 2'000'302);
}

}  // namespace
