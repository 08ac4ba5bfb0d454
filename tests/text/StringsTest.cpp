/*
 * Checks the string helpers: splitting, trimming, replacing, searching, stream output, tagged
 * values and column letters. Many cases use characters beyond ASCII, because some helpers take
 * UTF-8 and throw std::range_error on malformed input. Several functions take their text by
 * reference and shorten or rewrite it, so the order of the calls within a test matters. GetLine
 * also keeps its place between calls, separately for each thread.
 */
#include <climits>
#include <sstream>
#include <thread>
#include <tuple>

#include "kvutil/platform/Assertion.h"
#include "kvutil/text/ColumnLetters.h"
#include "kvutil/text/Editing.h"
#include "kvutil/text/Searching.h"
#include "kvutil/text/SidTags.h"
#include "kvutil/text/Splitting.h"
#include "kvutil/text/StreamOutput.h"
#include "tests/support/TestSupport.h"

namespace Korva {
namespace {

using namespace std::literals;
using testing::IsEmpty;
using Texts = std::vector<CString>;

TEST(Splitting, TokensAreNeverEmpty) {
    EXPECT_EQ(SplitTokens(L" a ,b,, ", L" ,"), (Texts{L"a", L"b"}));
    EXPECT_THAT(SplitTokens(L",,", L","), IsEmpty());
    // This variant trims the blanks round a piece but keeps those inside a pair of quotes. It also
    // gives empty pieces, as after the last comma.
    EXPECT_EQ(Util::SplitTokens(L"x, \" y z\" ,\", ", L","), (Texts{L"x", L" y z", L"\"", L""}));
}

TEST(Splitting, BadTokenArgumentsAreReportedAndSurvived) {
    // The handler is a lambda without captures, so it can reach the list only because the list is
    // static.
    static Texts reports;
    Platform::EnableAssertionChecks([](const wchar_t* source, int line, const wchar_t* expression) {
        reports.push_back(FormatString(L"%s %d %s", source, line, expression));
    });
    EXPECT_THAT(::SplitTokens(nullptr, L","), IsEmpty());
    EXPECT_EQ(SplitTokens(L"a b", L""), Texts{L"a b"});
    EXPECT_EQ(reports, (Texts{L"BaseUtil 127 szInput != NULL",
                              L"BaseUtil 128 !CStringW(szDelimiters).IsEmpty()"}));
}

TEST(Splitting, SplitKeepsEmptyPiecesExceptTheLast) {
    // The delimiter is matched as a whole, so the single € at the end of "é€€x€" stays in its
    // piece. "a,," gives "a" and one empty piece, as the empty rest after the last delimiter is
    // dropped. An empty delimiter splits nothing.
    const std::tuple<std::string, std::string, std::vector<std::string>> cases[] = {
        {"a,,b", ",", {"a", "", "b"}}, {"a,,", ",", {"a", ""}},
        {",a", ",", {"", "a"}},        {"", ",", {}},
        {"é€€x€", "€€", {"é", "x€"}},  {"ab", "", {"ab"}},
    };
    for (const auto& [text, delimiter, pieces] : cases) {
        EXPECT_EQ(split(text, delimiter), pieces) << text;
    }
    EXPECT_EQ(split(CString(L"a;b"), L";"), (Texts{L"a", L"b"}));
    EXPECT_THROW(split(CString(L"a;\xD800"), L";"), std::range_error);
}

TEST(Splitting, FieldsComeOffTheFront) {
    // Each call takes one field and its delimiter off the front. A number is read as far as it
    // goes, 12 from "12abc" and 0 from "abc", and one too large for an int becomes INT_MAX.
    CString text = L",12abc,abc,99999999999,1.5x,2.5;a,b";
    EXPECT_EQ(Util::GetSubString(text), L"");
    EXPECT_EQ(Util::GetValueInt(text), 12);
    EXPECT_EQ(Util::GetValueDouble(text), 0);
    EXPECT_EQ(Util::GetValueInt(text), INT_MAX);
    EXPECT_EQ(Util::GetValueFloat(text), 1.5f);
    EXPECT_EQ(Util::NextChunk(text, L",;"), L"2.5");
    // Only the delimiters passed in this call count, so the comma now belongs to the piece.
    EXPECT_EQ(Util::NextChunk(text, L";"), L"a,b");
    EXPECT_EQ(text, L"");
    EXPECT_EQ(Util::GetSubString(text), L"");
}

Texts AllLines(const CString& source) {
    Texts lines;
    // A pointer starts on a new text and null goes on with it. An empty line means the end, which
    // works because blank lines are skipped.
    for (CString line = Util::GetLine(&source); !line.IsEmpty(); line = Util::GetLine(nullptr)) {
        lines.push_back(line);
    }
    return lines;
}

TEST(Splitting, LinesSkipBlanksAndBelongToTheirThread) {
    EXPECT_EQ(AllLines(L"one\r\n\n \n two \n"), (Texts{L"one", L" two"}));
    EXPECT_EQ(AllLines(L"\na\nb"), (Texts{L"\na", L"b"}));
    // A GetLine that called itself for each blank line could run out of stack here.
    EXPECT_EQ(AllLines(CString(L'\n', 500'000) + L"a"), Texts{L"a"});

    const CString source = L"a\nb";
    EXPECT_EQ(Util::GetLine(&source), L"a");
    // The other thread reads a text of its own between two calls on this one. With a shared
    // position, the next line here would not be "b".
    std::thread([] { EXPECT_EQ(AllLines(L"x\ny"), (Texts{L"x", L"y"})); }).join();
    EXPECT_EQ(Util::GetLine(nullptr), L"b");
    EXPECT_EQ(Util::GetLine(nullptr), L"");
}

TEST(Editing, TrimsAndRemoves) {
    EXPECT_EQ(leftTrim(" \t\vé "s), "é ");
    EXPECT_EQ(rightTrim(" é\r\n\f"s), " é");
    // The no-break space is not trimmed, although it looks like a blank.
    EXPECT_EQ(trim(" \u00A0a "s), "\u00A0a");
    EXPECT_THROW(trim("\xFF"s), std::range_error);

    // With false the second text is a set of characters, all of which go. With true it is one
    // text, and only its first occurrence is removed, leaving "cab".
    EXPECT_EQ(remove("abcab"s, "ba", false), "c");
    EXPECT_EQ(remove("abcab"s, "ab", true), "cab");
    EXPECT_EQ(remove("abc"s, "ba", true), "abc");
    EXPECT_EQ(remove("𝜎𝜏"s, "𝜎", false), "𝜏");  // the two share their first surrogate

    // True limits the removal to numbers with a decimal point, so "100" keeps its zeros. Zeros of
    // an exponent stay, and "1.0e" is left alone because its exponent has no digits.
    const std::tuple<std::string, bool, std::string> zeros[] = {
        {" 1.500 ", true, "1.5"},     {"20.00", true, "20"},        {"100 ", true, "100"},
        {"100", false, "1"},          {"0.0", false, "0"},          {"000", false, ""},
        {"1.5E+10", true, "1.5E+10"}, {"2.0e-100", true, "2e-100"}, {"2.50E+00 ", true, "2.5E+00"},
        {"1.0e", true, "1.0e"},
    };
    for (const auto& [text, onlyWithPoint, expected] : zeros) {
        EXPECT_EQ(removeTrailingZeros(text, onlyWithPoint), expected);
    }
}

TEST(Editing, Replaces) {
    CString text = L"abcd";
    EXPECT_FALSE(ReplaceAt(text, 4, 0, L"x"));
    EXPECT_TRUE(ReplaceAt(text, 1, 2, L"xyz"));
    EXPECT_EQ(text, L"axyzd");
    // The count may reach far past the end. Adding it to the position would overflow an int, so it
    // has to be limited to what is left of the text.
    EXPECT_TRUE(ReplaceAt(text, 2, INT_MAX, L"!"));
    EXPECT_EQ(text, L"ax!");

    std::string bytes = "aéz";
    Util::UpperCaseString(bytes);
    EXPECT_EQ(bytes, "AéZ");

    // Tabs fill up to the next multiple of the width, counted from the start of the line: "ab"
    // goes to column 4 and then 8, which takes six blanks. A width of 0 still gives one blank.
    EXPECT_EQ(Util::ReplaceTabsWithSpaces(L"ab\t\tc\nx\ty", 4), L"ab      c\nx   y");
    EXPECT_EQ(Util::ReplaceTabsWithSpaces(L"a\tb", 0), L"a b");
}

TEST(Editing, FillsPlaceholdersOnce) {
    // A "%s" that comes in with an argument is not filled again, and placeholders beyond the last
    // argument stay.
    EXPECT_EQ(Util::Format(L"%s-%s%s%s %s", L"%s", L"b", L"c", L"d"), L"%s-bcd %s");
    // In this call and the next, the second number placeholder takes the value and the first one
    // stays.
    EXPECT_EQ(Util::Format(L"%i of %d %s", 5, L"a", L"b", L"", L""), L"%i of 5 a");
    EXPECT_EQ(Util::Format(L"%d of %i", -5, L"", L"", L"", L""), L"%d of -5");
    EXPECT_EQ(Util::ReplaceHash(L"a#b#", 12), L"a12b#");
    EXPECT_EQ(Util::ReplaceHash(L"ab", 12), L"ab");
}

TEST(Searching, FindsCharactersAndTexts) {
    EXPECT_TRUE(find("abc"s, "xc", false));
    EXPECT_FALSE(find("abc"s, "xc", true));
    EXPECT_FALSE(find("abc"s, "", false));
    EXPECT_TRUE(find("abc"s, "", true));
    // The two letters share their first surrogate, so comparing single UTF-16 units would report a
    // false match.
    EXPECT_FALSE(find("𝜎"s, "𝜏", false));

    EXPECT_EQ(FindFirstOf(L"a,b;", L";,", 2), 3);
    EXPECT_EQ(FindFirstOf(L"a,b;", L";,", 4), -1);
    EXPECT_EQ(FindFirstNotOf(L"a  b", L" ", 1), 3);
    EXPECT_EQ(FindFirstNotOf(L"a  b", L" ", -1), 0);

    // A start of -1 searches from the end. From 3 the match at 2 is passed over for the one at 0,
    // and from 2 nothing is found.
    for (const auto& [start, found] : {std::pair{-1, 2}, {4, 2}, {3, 0}, {2, -1}, {0, -1}}) {
        EXPECT_EQ(RFind(L"abab", L"ab", start), found) << start;
    }
    EXPECT_EQ(RFind(L"a", L"ab", -1), -1);

    EXPECT_TRUE(is_positive_integer(L"007"));
    for (const wchar_t* text : {L"", L"+5", L" 5", L"5²"}) {
        EXPECT_FALSE(is_positive_integer(text));
    }
}

TEST(StreamOutput, WritesUtf8) {
    std::ostringstream out;
    out << CString(L"é") << L"€" << "x";
    EXPECT_EQ(out.str(), "é€x");
}

TEST(SidTags, ValuesNestAndMoveToTheEnd) {
    // Values may hold tags of their own, so "c" is found inside "a". Names must match in full and
    // in case: "b" does not find "ab", and "A" is a tag beside "a". Setting a tag returns the old
    // value and moves the tag to the end.
    CString sid = L"{a:{c:1}}{ab:2}";
    EXPECT_EQ(Util::SidTagValue(sid, L"c"), L"1");
    EXPECT_EQ(Util::SidTagValue(sid, L"b"), L"");
    EXPECT_EQ(Util::SetSidTagValue(sid, L"a", L"3"), L"{c:1}");
    EXPECT_EQ(Util::SetSidTagValue(sid, L"A", L""), L"");
    EXPECT_EQ(sid, L"{ab:2}{a:3}{A:}");
    EXPECT_EQ(Util::DeleteSidTagValue(sid, L"a"), L"3");
    EXPECT_EQ(sid, L"{ab:2}{A:}");
    EXPECT_EQ(Util::SidTagValue(L"{a:123", L"a"), L"12");
    EXPECT_EQ(Util::SidTagValue(L"{a:", L"a"), L"");
}

TEST(ColumnLetters, CountInTwoWays) {
    // 702 is 26 + 26 * 26, the last number that two letters can express.
    for (int n = 1; n <= 702; ++n) {
        EXPECT_EQ(Util::ColNumber(Util::ColString(n).MakeLower()), n);
    }
    EXPECT_EQ(Util::ColNumber(L"ABC"), 0);

    // ColString counts from 1 and has no zero digit, so Z is 26 and AA is 27. CompString counts
    // from 0 with A as its zero: 25 is Z, and 26 = 1 * 26 + 0 is BA.
    const std::tuple<int, const wchar_t*, const wchar_t*> cases[] = {
        {-1, L"??", L""},   {0, L"??", L"A"},    {25, L"Y", L"Z"},    {26, L"Z", L"BA"},
        {27, L"AA", L"BB"}, {676, L"YZ", L"[A"}, {702, L"ZZ", L"**"}, {703, L"??", L"**"},
    };
    for (const auto& [n, column, component] : cases) {
        EXPECT_EQ(Util::ColString(n), column);
        EXPECT_EQ(CompString(n), component);
    }
}

}  // namespace
}  // namespace Korva
