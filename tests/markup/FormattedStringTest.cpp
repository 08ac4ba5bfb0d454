/*
 * Checks how CFormattedString cuts marked-up text into chunks, each with its text, its state bits
 * and a mark for a line break after it. Single steps are tested first, such as decoding one tag or
 * finding its brackets, then whole strings, entities, table specs and operations on finished chunk
 * lists. Listing and LineEnds flatten a chunk list into one value, so that a single comparison
 * covers all of it.
 */
#include <array>
#include <climits>
#include <stdexcept>
#include <thread>

#include "kvutil/markup/FormattedString.h"
#include "tests/markup/SampleReport.h"
#include "tests/support/TestSupport.h"

namespace Korva {
namespace {

using Testing::Case;
using testing::ElementsAre;

CFormattedString Scanned(const std::wstring& text, int flags = 0) {
    CFormattedString chunks;
    chunks.SetFormattedString(text, flags);
    return chunks;
}

/// Each chunk as "[text:state]", with the state in hexadecimal, and the line breaks.
CString Listing(const CFormattedString& chunks) {
    CString listing;
    for (int i = 0; i < chunks.NumChunks(); ++i) {
        listing.AppendFormat(L"[%s:%x]", chunks.ChunkString(i), chunks.ChunkState(i));
        if (chunks.IsChunkSuffixCRLF(i)) listing += L'\n';
    }
    return listing;
}

std::vector<int> LineEnds(const CFormattedString& chunks) {
    std::vector<int> ends;
    for (int line = 0; line < chunks.NumLines(); ++line) {
        ends.push_back(chunks.LineEndChunkIndex(line));
    }
    return ends;
}

// An opening tag gives the bits to set and a closing one the bits to clear, which can be a whole
// field: space sets 0x4000, while its closing tag clears 0x7000. The brackets may be absent, as in
// the first case.
TEST(Tags, Decode) {
    const struct {
        const wchar_t* tag;
        int state;
        int htmlState;
        bool open;
    } cases[] = {
        {L"b", 0x1, 0, true},
        {L"</b>", 0x1, 0, false},
        {L"<h5>", 0x500, 0, true},
        {L"<space>", 0x4000, 0, true},
        {L"</space>", 0x7000, 0, false},
        {L"<space=12>", 0x7000, 0, true},
        {L"</span>", 0x70000, 0, false},
        {L"</colors>", 0x7F000000, 0, false},
        {L"<align>", 0x300000, 0, true},
        {L"<tablespec a=1>", 0x800, 0, true},
        {L"<backcolor>", INT_MIN, 0, true},
        {L"</mathmldata>", 0, 0x100, false},
    };
    for (const auto& expected : cases) {
        int state = -1;
        int htmlState = 0;
        bool open = !expected.open;
        EXPECT_TRUE(CFormattedString::ConvertTag(expected.tag, state, htmlState, open, 0));
        EXPECT_EQ(std::tie(state, htmlState, open),
                  std::tie(expected.state, expected.htmlState, expected.open));
    }
    // Names must match in full and in lower case, and an opening span needs a number that its
    // closing tag can do without.
    for (const wchar_t* text : {L"", L"<", L"<>", L"</>", L"<B>", L"<b", L"<tables>", L"<span>",
                                L"<fonts>", L"<span=1>", L"<space=5>", L"<h7>"}) {
        EXPECT_FALSE(CFormattedString::ValidTag(text, 0)) << text;
    }
    EXPECT_EQ(CFormattedString::TabSpacing(0x5000), 6);
    EXPECT_EQ(CFormattedString::CellSpan(0x10000), 1);
}

TEST(Tags, FindTheInnermostBrackets) {
    const std::wstring text = L"a > b << c> <";
    std::size_t start = 0;
    std::size_t end = 0;
    EXPECT_TRUE(CFormattedString::FindTag(text, start, end));
    EXPECT_EQ(text.substr(start, end + 1 - start), L"< c>");
    // The start is also where the search begins, so it moves from 7 to 8, past the bracket just
    // found. No pair is left, and both positions become 13, the length of the text.
    EXPECT_FALSE(CFormattedString::FindTag(text, ++start, end));
    EXPECT_THAT((std::array{start, end}), testing::Each(text.size()));
}

// State bits add up and are cleared singly: blue then red gives 0x33000000, and closing span=3
// inside span=7 leaves 4. Unknown tags stay as text, and a bracket made from an entity never opens
// a tag. The line feed after a valid tablespec is swallowed, but after a malformed one it counts.
TEST(Scanner, CutsAtTagsAndLineFeeds) {
    const Case cases[] = {
        {L"", L""},
        {L"a<b>bold</b>\nnext<i>", L"[a:0][bold:1][:0]\n[next:0]"},
        {L"1 < 2 <x> 3\t4>", L"[1 < 2 <x> 3\t4>:0]"},
        {L"<blue>a<red>b</colors>c", L"[a:30000000][b:33000000][c:0]"},
        {L"<span=7>a</span=3>b", L"[a:70000][b:40000]"},
        // A spanning cell without text keeps its chunk, and with it its span.
        {L"<table>B1\t<span=2></span>\t0.97\n", L"[B1\t:8000][:28000][\t0.97:8000]\n"},
        {L"<span=2>a\n</span>b", L"[a:20000]\n[b:0]"},
        {L"<text>&lt;b&gt;", L"[<:c0][b:80][>:c0]"},
        {L"<tablespec>width=1</tablespec>\nx", L"[width=1:800][:0][x:0]"},
        {L"<tablespec>wrong</tablespec>\nx", L"[wrong:800][:0]\n[x:0]"},
    };
    for (const auto& [markup, expected] : cases) {
        EXPECT_EQ(Listing(Scanned(markup)), expected);
    }
    // With these flags the bold tags and the entity stay in the text as written, each tag in the
    // chunk before its change of state. The so tag still goes.
    EXPECT_EQ(Listing(Scanned(L"<b>&pi;</b><so>y", 3)), L"[<b>:0][&pi;</b>:1][y:4]");
    EXPECT_THAT(LineEnds(Scanned(L"a<b>b</b>\nc")), ElementsAre(2, 3));
    EXPECT_EQ(Util::StripFormatTags(L"<red>1</red> < &pi;\t\n"), L"1 < &pi;\t\n");
}

TEST(Scanner, EachThreadHasItsOwnScan) {
    const std::wstring source = L"<span=2><svg>a</svg>b";
    std::wstring chunk;
    int state = -1;
    int htmlState = -1;
    const auto next = [&](const std::wstring* from) {
        return CFormattedString::FindNextTag(chunk, state, htmlState, from, 0)
                   ? FormatString(L"%s:%x:%x", chunk, state, htmlState)
                   : L"end";
    };
    EXPECT_EQ(next(&source), L":0:0");
    // This thread has no scan to continue, and its call must not disturb the one begun above,
    // which goes on at a.
    std::thread([&] { EXPECT_EQ(next(nullptr), L"end"); }).join();
    EXPECT_EQ(next(nullptr), L"a:20000:8");
    EXPECT_EQ(next(nullptr), L"b:20000:0");
    EXPECT_EQ(next(nullptr), L"end");
    EXPECT_TRUE(chunk.empty() && state == 0);
}

// A symbol needs a font of its own, so the font that was open is opened again after it. That is
// the innermost one, heading rather than text, and nothing once fonts are closed.
TEST(Entities, BecomeSymbolsAndReopenTheFont) {
    const Case cases[] = {
        {L"a; &x; &&alpha;;", L"a; &x; &<symbol>a</symbol>;"},
        {L"&mdash;&le;&Alpha", L"—<symbol>£</symbol>&Alpha"},
        {L"<text>&mu;&nu;", L"<text><symbol>m</symbol><text><symbol>n</symbol><text>"},
        {L"<text><heading>&mu;", L"<text><heading><symbol>m</symbol><heading>"},
        {L"<text></fonts>&mu;", L"<text></fonts><symbol>m</symbol>"},
        {L"<text><h2>&mu;", L"<text><h2><symbol>m</symbol><h2>"},
        {L"<text><h2></h2>&mu;", L"<text><h2></h2><symbol>m</symbol><text>"},
        {L"<h2>&mu;", L"<h2><symbol>m</symbol>"},
    };
    for (auto [text, expected] : cases) {
        CFormattedString::ProcessSpecialCharacters(text);
        EXPECT_EQ(text, expected);
    }
}

TEST(TableSpec, IsReadWholeOrNotAtAll) {
    CFormattedString::TableSpec spec;
    const std::wstring good = LR"( width=10  width=5 align=right name="Dead loads" cellspacing=2)";
    ASSERT_TRUE(CFormattedString::StringToTableSpec(good, spec));
    EXPECT_THAT(spec.widths, ElementsAre(10, 5));
    EXPECT_THAT(spec.alignments, ElementsAre(2));
    EXPECT_EQ(spec.name, L"Dead loads");
    EXPECT_EQ(spec.cellSpacing, 2);

    for (const wchar_t* bad :
         {L" width=1x", L" align=centre", L" name=\"a", L" name=\"a\"b", L" x"}) {
        // The good part comes first and is still refused along with the bad. The spec goes back to
        // its defaults, so no width or name from an earlier success remains.
        EXPECT_FALSE(CFormattedString::StringToTableSpec(good + bad, spec)) << bad;
        EXPECT_TRUE(spec.widths.empty() && spec.name.empty() && spec.cellSpacing == 1);
    }
}

TEST(FormattedString, IsAValue) {
    CFormattedString chunks = Scanned(L"a\n<b>b");
    chunks += chunks;
    // Each joined piece ends a line, so the b before the second a counts as a line end, though
    // Listing shows no break there.
    EXPECT_THAT(LineEnds(chunks + Scanned(L"c")), ElementsAre(0, 1, 2, 3, 4));
    // The -1 reaches to the last chunk. The call below clears chunks 0 and 1 only, so chunk 2
    // keeps its 2.
    chunks.ApplyTagToAll(0x2, 1, -1);
    chunks.RemoveTagFromAll(0x3, 0, 2);
    EXPECT_EQ(Listing(chunks), L"[a:0]\n[b:0][a:2]\n[b:3]");

    std::wstring plain = L"old";
    chunks.Unformatted(plain);
    EXPECT_EQ(plain, L"abab");

    EXPECT_TRUE(Scanned(L"<svg>a") == Scanned(L"a"));
    EXPECT_FALSE(Scanned(L"a\n") == Scanned(L"a"));
    chunks.Clear();
    EXPECT_TRUE(chunks == CFormattedString());
    EXPECT_FALSE(chunks == CFormattedString(true, 1));
    EXPECT_THROW(CFormattedString(false, -1), std::length_error);
}

TEST(FormattedString, SetsHeadingsOff) {
    std::wstring text = L"<h1>A</h1>\n<h2>B</h2>\nc\n<h3>D</h3>";
    CFormattedString::InsertReturnsAtHeaders(text);
    EXPECT_EQ(text, L"<h1>A</h1>\n\n<h2>B</h2>\n\nc\n\n<h3>D</h3>\n");
}

}  // namespace
}  // namespace Korva
