#include "kvutil/markup/FormattedString.h"
#include "tests/markup/SampleReport.h"
#include "tests/support/TestSupport.h"

namespace Korva {
namespace {

using Testing::Case;

CFormattedString LaidOut(const std::wstring& text) {
    CFormattedString chunks(true, 1);
    chunks.SetFormattedString(text, 0);
    return chunks;
}

/// The text as a host draws it, with a dot for each blank of a pad.
std::wstring Drawn(const std::wstring& text) {
    const CFormattedString chunks = LaidOut(text);
    std::wstring page;
    for (int i = 0; i < chunks.NumChunks(); ++i) {
        page.append(chunks.ChunkPadL(i), L'.').append(chunks.ChunkString(i));
        page.append(chunks.ChunkPadR(i), L'.').append(chunks.IsChunkSuffixCRLF(i), L'\n');
    }
    return page;
}

std::wstring Table(const std::wstring& spec, const std::wstring& rows) {
    return L"<tablespec>" + spec + L"</tablespec>\n<table><tablewrap>" + rows +
           L"</tablewrap></table>";
}

void ExpectDrawn(std::initializer_list<Case> cases) {
    for (const auto& [markup, expected] : cases) {
        EXPECT_EQ(Drawn(markup), expected) << Platform::ToUtf8(markup);
    }
}

TEST(Layout, SampleReport) {
    EXPECT_EQ(Drawn(Testing::SampleReport()),
              L"\nBeam B1\ngM0 = 1.0\n"
              L"Case.Note.........kN/m2\n"
              L"G....Slab, screed...4.5\n"
              L".....and services......\n"
              L"Total.............12.25\n"
              L"width=\"40\"height=\"20\"<circle r='9'/>");
}

TEST(Layout, TabStopsAndColumns) {
    ExpectDrawn({
        // A tab stop counts the blanks of the stops before it, so both lines put OK in column 8.
        {L"ab\tc\td\nab\t\tOK\nabcdef\tOK", L"ab..c...d\nab......OK\nabcdef..OK"},
        {L"a\t<space=8>b", L"a.......b"},
        {L"<table>a\tlonger\n\tb\n", L"a....longer\n.....b.....\n"},
        {L"<table><space=2>a\tb\n", L"a..b.\n"},
        {L"<table>1e3\t 7\t7 \t<align center>x\n", L".1e3... 7.7 ....x..\n"},
        {Table(L"align=left align=default cellspacing=0", L"1\t2\n"), L"1......2\n"},
        {Table(L"width=5 width=6", L"<span=2>fifteen letters</span>\na\t1\n"),
         L"fifteen letters\na.............1\n"},
        {L"<table>a\tb\n<tablebreak>a long line\tc</tablebreak>\n", L"a....b...\na long line.c\n"},
        {Table(L"width=6 ", L"a\n") + L"\n<table>b\n", L"a.....\n\nb.....\n"},
        // The last row of the text is measured too, with or without a line break after it.
        {L"<table>a\t1\nTotal\t12345678</table>", L"a............1\nTotal.12345678"},
        {Table(L"width=4", L"a\t1\nTotal\t1234 5678"), L"a........1\nTotal.1234\n......5678"},
    });
}

TEST(Layout, CountsColumnsAsATerminalShowsThem) {
    // A combining mark takes no column, a wide character two, and a surrogate pair one.
    const std::wstring sigma = L"\xD835\xDF0E";
    ExpectDrawn({
        {L"<table>x\u0304yzzy\tOK\n主梁abc\tOK\n" + sigma + L"abcdef\tOK\n",
         L"x\u0304yzzy...OK..\n主梁abc.OK..\n" + sigma + L"abcdef.OK..\n"},
        {L"主\tx\u0304\tz", L"主..x\u0304...z"},
        {Table(L"width=5", L"主梁 主梁 ab\n"), L"主梁.\n主梁.\nab...\n"},
    });
}

TEST(Layout, WrapsAtBlanks) {
    ExpectDrawn({
        {Table(L"width=7", L"one two three four\t1\n") + L"x\n" + Table(L"width=4", L"ab cd\n"),
         L"one two....1\nthree.......\nfour........\nx\nab..\ncd..\n"},
        {Table(L"width=4", L"a abcdef\n"), L"a.....\nabcdef\n"},
        {Table(L"width=4", L"  word\n"), L"....\nword\n"},
        {Table(L"width=4", L"<span=2>x</span>\tab cd\n"), L"x.........ab..\n..........cd..\n"},
        // A spanning cell without text must not let the next one slip into the wrong column.
        {Table(L"width=4", L"<span=2></span>\tab cd\n"), L"..........ab..\n..........cd..\n"},
    });
}

TEST(Layout, WrappedLinesKeepTheirFormatting) {
    const CFormattedString chunks = LaidOut(L"<table><tablewrap><tableheader>abc <b>de</b>\txyz\n");
    constexpr int kRow = KvtState::kTable | KvtState::kTableHeader;
    constexpr int kText = kRow | KvtState::kTableWrap;
    std::vector<int> states;
    for (int i = 0; i < chunks.NumChunks(); ++i) {
        states.push_back(chunks.ChunkState(i));
    }
    EXPECT_THAT(states, testing::ElementsAre(kText, kText, kText, kText, kText | KvtState::kBold,
                                             kText | KvtState::kBold, kRow));
    ASSERT_EQ(chunks.NumLines(), 2);
    EXPECT_EQ(chunks.LineEndChunkIndex(0), 3);
}

TEST(Layout, PadsStayInRange) {
    // A specification asks for at most 1000 characters of a column and of the cell spacing.
    const auto blanks = [](std::size_t count) { return std::wstring(count, L'.'); };
    ExpectDrawn({
        {Table(L"width=300 width=2147483647", L"a\t1\n"), L'a' + blanks(299 + 1000) + L"1\n"},
        {Table(L"cellspacing=2000000000", L"a\tb\n"), L"a..." + blanks(1000) + L"b...\n"},
        // Wrapped rows, and the rows around them, keep pads wider than a chunk holds.
        {Table(L"width=4 width=300", L"x\t2\nab cd\t1\ny\t3"),
         L"x" + blanks(303) + L"2\nab" + blanks(302) + L"1\ncd" + blanks(303) + L"\ny" +
             blanks(303) + L"3"},
        {L"<table>a\tunmeasured", L"a....unmeasured"},
        {Table(L"cellspacing=-20", L"a b c\t<span=2> </span>xy"), L"a b. xy\nc....."},
    });
}

}  // namespace
}  // namespace Korva
