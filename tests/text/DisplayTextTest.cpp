/*
 * Checks how display texts are joined, wrapped and stripped of markup, and how typed input is cut
 * into words and numbers. Nearly all cases are tables of an input and its expected result, run
 * through one function in a loop. The parsing functions change the text or the output variables
 * they are given, so those loops take each row by value and check what is left behind as well as
 * the return value.
 */
#include <limits>
#include <tuple>

#include "kvutil/platform/Locale.h"
#include "kvutil/text/DisplayText.h"
#include "kvutil/text/InputParsing.h"
#include "kvutil/text/Tags.h"
#include "tests/support/TestSupport.h"

namespace Korva {
namespace {

TEST(DisplayText, JoinsResourceTexts) {
    static constexpr Platform::StringResource kStrings[] = {{5001, L"Load"}, {5002, L"case"}};
    Platform::AttachStringTable(Platform::ExecutableModule(), kStrings);
    // The first 0 ends the list, so the second 5001 adds nothing. On the next line the unknown
    // number 5003 empties the whole result instead of being left out.
    EXPECT_EQ(MakeString(5001, 5002, 0, 5001), L"Load case");
    EXPECT_EQ(MakeString(5001, 5003, 0, 0), L"");
    EXPECT_EQ(MakeNumString(5002, -3), L"case -3");
    EXPECT_EQ(MakeNumString(5003, 3), L"");
    EXPECT_EQ(MakeNumString(0, 3), L"");
    Platform::DetachStringTable(Platform::ExecutableModule());
}

TEST(DisplayText, WrapsAtAnyWidth) {
    // A break replaces the blanks around it, and a word longer than the width is cut: eight
    // letters at width 3 give 3, 3 and 2. Breaks already in the text restart the count. A
    // surrogate pair counts as one column and is never split, so it still fits beside the a at
    // width 2. A width of -1 acts like 1.
    const std::tuple<const wchar_t*, int, const wchar_t*> cases[] = {
        {L"aaa bbb ccc", 5, L"aaa\nbbb\nccc"},
        {L"abcdefgh", 3, L"abc\ndef\ngh"},
        {L"ab cd", 5, L"ab cd"},
        {L"ab\ncd\nef ", 4, L"ab\ncd\nef"},
        {L"a\tb c", 11, L"a\nb c"},
        {L"ab     cd", 4, L"ab\ncd"},
        {L"a\xD835\xDF0Ez", 2, L"a\xD835\xDF0E\nz"},
        {L"ab", -1, L"a\nb"},
        {L"", 0, L""},
    };
    for (const auto& [text, width, wrapped] : cases) {
        EXPECT_EQ(SplitString(text, width), wrapped);
    }
}

TEST(DisplayText, SmallEdits) {
    EXPECT_EQ(IndefiniteArticle(L"Edge"), L"an");
    EXPECT_EQ(IndefiniteArticle(L"beam"), L"a");
    EXPECT_EQ(IndefiniteArticle(L""), L"a");

    // This form keeps the inner tab, whereas the char form below edits its buffer in place and
    // drops blanks, tabs and line ends wherever they stand.
    EXPECT_EQ(StripBlanks(L" a\tb "), L"a\tb");
    char bytes[] = " é\tb \n";
    StripBlanks(bytes);
    EXPECT_STREQ(bytes, "éb");

    CString text = L"L012 to 3";
    // The whole first run of digits is replaced, leading zero included, and the later 3 stays. A
    // text without digits is refused.
    EXPECT_TRUE(CheckReplace(text, 0, 7));
    EXPECT_EQ(text, L"L7 to 3");
    text = L"none";
    EXPECT_FALSE(CheckReplace(text, 0, 7));
}

TEST(Tags, StripsToPlainText) {
    // Superscripts and subscripts get a ^ or _ in front, yet the y between f and k gets none. A
    // closing tag between two words leaves a blank, but a break at the end leaves nothing. A lone
    // closing bracket vanishes, and nested brackets go with all they enclose.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"f<sub>y</sub>k", L"fyk"},
        {L"&alpha;<sup>2</sup>&Sigma;<sub>x</sub>", L"α^2Σ_x"},
        {L"<b>Hello</b>World<br/>", L"Hello World"},
        {L"a > b <i>c", L"a  b c"},
        {L"a<x<y>z>b", L"ab"},
    };
    for (const auto& [markUp, plain] : cases) {
        EXPECT_EQ(StripTags(markUp), plain);
    }
}

TEST(Tags, EntitiesBecomeTheirCharacters) {
    // Each answer is Python's html.unescape of the text.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"a &lt;b&gt; &le; 1/2 &ge;", L"a <b> \u2264 1/2 \u2265"},
        {L"&nbsp;&#169;& b;&amp", L"\u00A0\u00A9& b;&"},
        {L"&&lt;&amp;lt;&;&Alpha &omega;;", L"&<&lt;&;&Alpha \u03C9;"},
        {L"&#8804;&#x3b1;&#128;&#x81;&#0;&#xD800;&#1;&#13;&#99999999999;&#xFFFE;&#;&#x;x",
         L"\u2264\u03B1\u20AC\u0081\uFFFD\uFFFD\r\uFFFD&#;&#x;x"},
        {L"&notit; &notin; &AMP; &ThickSpace;. &Afr;",
         L"\u00ACit; \u2209 & \u205F\u200A. \xD835\xDD04"},
    };
    // Decoding happens once and after the tags are gone: an escaped bracket stays in the text, and
    // an escaped ampersand followed by lt; does not turn into a bracket. Old names such as not
    // work without a semicolon, even as the start of a longer word, while Alpha needs one. Number
    // 128 becomes the euro sign, 0 and surrogates become U+FFFD, and 1 disappears.
    for (const auto& [markUp, plain] : cases) {
        EXPECT_EQ(StripTags(markUp), plain) << markUp;
    }
}

TEST(Tags, StripsALongTextOfEntities) {
    // Each entity once cost a pass over the rest of the text: minutes for this one.
    constexpr int kCopies = 400'000;
    CString markUp;
    CString plain;
    for (int i = 0; i < kCopies; ++i) {
        markUp += L"&nbsp;x&beta;";
        plain += L"\u00A0xβ";
    }
    EXPECT_EQ(StripTags(markUp), plain);
}

TEST(Tags, WritesTagsAndNumericReferences) {
    // Surplus opening brackets in the tag are tolerated.
    EXPECT_EQ(TagString(L"<<b>", L"x"), L"<b>x</b>");
    CString text = L"°²é &lambda;&Omega;&rho;&sigma;&micro;&le;&lt;";
    // After both calls the accented letter and the escaped bracket are unchanged, while the listed
    // signs and Greek letters have become decimal references.
    SpecialToUnicode(text);
    HtmlToUnicode(text);
    EXPECT_EQ(text, L"&#176;&#178;é &#955;&#937;&#961;&#963;&#181;&#8804;&lt;");
}

TEST(InputParsing, WordsEndOutsideBracketsAndQuotes) {
    const std::tuple<CString, const wchar_t*, const wchar_t*> cases[] = {
        {L" f(a,(b,c)) ,d ", L"f(a,(b,c)) ", L"d"},
        {L"{a,b}<c,d>\"(,\",e", L"{a,b}<c,d>\"(,\"", L"e"},
        {L"a>b,c", L"a>b", L"c"},
        {L"(a,b", L"(a,b", L""},
        {L" 'a, b', c", L"a, b", L", c"},
        {L"'a, b", L"a, b", L""},
        {L"", L"", L""},
    };
    // GetWord removes the word from the text. An unquoted word takes its separator along, but
    // after a quoted one the comma stays in the rest. An unclosed bracket or quote runs to the end
    // of the text, and a stray closing bracket does not hide the next comma.
    for (auto [text, word, rest] : cases) {
        EXPECT_EQ(GetWord(text, ','), word);
        EXPECT_EQ(text, rest);
    }
}

TEST(InputParsing, BracketedRealsUseAPointAndLeaveTheLocaleAlone) {
    // Makes the comma the decimal sign of the process, so a parser that followed the locale would
    // misread 1.5.
    const Testing::GermanProcess german;
    const std::tuple<CString, bool, Vec2<float>> pairs[] = {
        {L" ( 1.5 ; 2 ) ", true, {1.5, 2}},
        {L"(1,-2.5)", true, {1, -2.5}},
        {L"(1,)", false, {1, 0}},
        {L"(1;2,3)", false, {1, 0}},
        {L"(1 2)", false, {}},
        {L"(1,2", false, {}},
        {L"(inf,1)", false, {std::numeric_limits<float>::infinity(), 0}},
    };
    for (auto [text, ok, expected] : pairs) {
        // Starting at 9 shows that failure also writes the outputs: a first number that was read
        // before the error is kept and the other becomes 0, but an unclosed bracket gives two
        // zeros.
        Vec2<float> xy{9, 9};
        EXPECT_EQ(GetCoor(text, xy), ok) << text.str();
        EXPECT_EQ(xy, expected) << text.str();
    }

    const std::tuple<CString, bool, float> covers[] = {
        {L"2.5 ", true, 2.5},
        {L"( 2.5)", true, 2.5},
        {L"(2.5", false, 0},
        {L"2.5)", false, 0},
        {L"", false, 0},
        // A float holds neither 1e-50 nor, without losing figures, 1e-39.
        {L"(1e-50)", false, 0},
        {L"1e-39", false, static_cast<float>(1e-39)},
        {L"-0", true, -0.0F},
        {L"1.2e-38", true, 1.2e-38F},
        {L"(-inf)", false, -std::numeric_limits<float>::infinity()},
    };
    // A failed call can still deliver a value: 1e-39 is stored in its rounded form and minus
    // infinity as itself, both with false.
    for (auto [text, ok, expected] : covers) {
        float cover = 9;
        EXPECT_EQ(GetCover(text, cover), ok) << text.str();
        EXPECT_EQ(cover, expected) << text.str();
    }
    // The parser must not have left another locale behind.
    EXPECT_EQ(Platform::CurrentDecimalPoint(), L",");
}

TEST(InputParsing, NumbersOfBars) {
    // A number without a slash counts only in brackets: (5) means 5 and 1, while a bare 12 fails
    // with 0 and 1. If the part after the slash is bad, the first number is kept and the second is
    // 1.
    const std::tuple<CString, bool, int, int> cases[] = {
        {L"4/20", true, 4, 20}, {L"((4/20))", true, 4, 20}, {L"(5)", true, 5, 1},
        {L"12", false, 0, 1},   {L"4/x", false, 4, 1},      {L"x/20", false, 0, 1},
        {L"12/", false, 12, 1}, {L"/20", false, 0, 1},      {L"(())", false, 0, 1},
    };
    for (auto [text, ok, expectedNum, expectedBar] : cases) {
        int num = 9;
        int bar = 9;
        EXPECT_EQ(GetNumBar(text, num, bar), ok) << text.str();
        EXPECT_EQ(std::pair(num, bar), std::pair(expectedNum, expectedBar)) << text.str();
    }
}

}  // namespace
}  // namespace Korva
