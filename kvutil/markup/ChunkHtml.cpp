#include "kvutil/markup/ChunkHtml.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "kvutil/markup/FormattedString.h"
#include "kvutil/markup/private/Entities.h"
#include "kvutil/markup/private/LineReader.h"
#include "kvutil/markup/private/TextPieces.h"
#include "kvutil/markup/private/Vocabulary.h"
#include "kvutil/platform/private/LargeBuffer.h"

namespace Korva {
namespace {

using namespace KvtState;
using namespace KvtHtmlState;
using std::wstring_view;

constexpr int kEmbeddedContent = kBmp | kJpeg | kPng | kImage | kSvg | kMath;

constexpr wstring_view kShadedRow = L"<tr style=\"background-color: #ededed;\">";
constexpr wstring_view kFullWidthCell = L"<td colspan=\"100\" class=\"left\">";

struct ImageKind {
    int htmlState;
    wstring_view addressPrefix;
    wstring_view otherAttributes;
};

constexpr ImageKind kImageKinds[] = {
    {kBmp, L"data:image/bmp;base64,", L""},
    {kJpeg, L"data:image/jpg;base64,", L""},
    {kPng, L"data:image/png;base64,", L""},
    {kImage, L"", L" alt=\"Image\""},
};

struct FontColour {
    int state;
    wstring_view name;
};

constexpr FontColour kFontColours[] = {
    {kBlack, L"black"},     {kGrey, L"gray"},   {kSilver, L"silver"}, {kWhite, L"white"},
    {kRed, L"red"},         {kGreen, L"green"}, {kBlue, L"blue"},     {kYellow, L"yellow"},
    {kMagenta, L"magenta"}, {kCyan, L"cyan"},   {kPurple, L"purple"}, {kOrange, L"orange"},
};

/// Empty for no colour, and for a mixture without a name.
wstring_view FontColourName(int state) {
    const auto* colour = std::ranges::find(kFontColours, state & kColourField, &FontColour::state);
    return colour != std::end(kFontColours) ? colour->name : L"";
}

wstring_view AlignedCellOpener(int state) {
    switch (state & kAlignField) {
        case kAlignCentre:
            return L"<td class='center'>";
        case kAlignLeft:
            return L"<td class='left'> ";
        case kAlignRight:
            return L"<td class='right'> ";
        default:
            return L"<td class='left'>";
    }
}

std::wstring SpanningCellOpener(int state) {
    return L"<td colspan=\"" + std::to_wstring(CFormattedString::CellSpan(state)) + L"\">";
}

/// The tags that the scan keeps in the text, in the order in which those left open are closed:
/// the innermost kinds first.
constexpr wstring_view kKeptWords[] = {L"sup", L"sub", L"u",  L"i",  L"b", L"h1",
                                       L"h2",  L"h3",  L"h4", L"h5", L"h6"};

/// A chunk, with what the renderer needs to know of the line after it.
struct Chunk : Markup::ChunkView {
    bool nextLineIsHeader;
};

/// The word of the tag with which `text` ends, if it is one of those that the scan keeps in the
/// text, with whether it opens.
std::optional<std::pair<wstring_view, bool>> TrailingKeptTag(wstring_view text) {
    const std::size_t open = text.rfind(L'<');
    if (!text.ends_with(L'>') || open == text.npos) return std::nullopt;
    wstring_view word = text.substr(open + 1, text.size() - open - 2);
    const Markup::Tag tag = Markup::DecodeTag(word);
    if (!(tag.state & kHtmlCompatible) || tag.htmlState != 0) return std::nullopt;
    Markup::TakePrefix(word, L"/");
    return std::pair{word, tag.opens};
}

class Renderer {
public:
    explicit Renderer(std::size_t room) { Platform::ReserveLarge(m_html, room); }

    void Add(const Chunk& chunk) {
        if (chunk.htmlState & kEmbeddedContent) CloseBlock(L"</tr></thead>\n");
        if (AddImage(chunk) || AddPictureOrFormula(chunk)) return;
        if (chunk.state & kTableSpec) {
            // The specification of the next table ends the one before, even right after it.
            if (!(chunk.state & kTable) && IsInTable()) CloseBlock();
            return;
        }

        if (chunk.state & kTable) {
            AddTableChunk(chunk);
        } else {
            AddTextChunk(chunk);
        }
        NoteKeptTag(chunk.text);
    }

    /// Closes whatever is still open, so that nothing of the report reaches the host's own HTML.
    std::wstring Finish() && {
        CloseFont();
        // Within a cell, closing tags would not reach those opened before the table, which a
        // browser would open again in the host's content after the fragment.
        if (IsInTable()) CloseBlock(L"</tr>\n");
        CloseKeptTags();
        CloseBlock(L"</tr>\n");
        CloseEmbedded();
        return std::move(m_html);
    }

private:
    /// What is open. In `Row`, a TAB has closed a cell and the next one is yet to be opened.
    enum class Block { None, Heading, Paragraph, Table, Row, Cell };
    enum class Embedded { None, Svg, Math };

    bool IsInTable() const { return m_block >= Block::Table; }

    void CloseBlock(wstring_view headerRowCloser = L"</tr>\n</thead>\n") {
        CloseFont();
        if (m_block == Block::Paragraph) m_html += L"</p>\n";
        if (m_block == Block::Cell) m_html += L"</td>";
        if (m_block >= Block::Row) {
            m_html += std::exchange(m_inHead, false) ? headerRowCloser : L"</tr>\n";
        }
        if (IsInTable()) m_html += L"</table>\n";
        m_block = Block::None;
    }

    /// The attributes of a picture may come in several chunks, so its start tag is ended by what
    /// comes after them.
    void EndSvgStartTag() {
        if (std::exchange(m_inSvgStartTag, false)) m_html += L">\n";
    }

    void CloseEmbedded() {
        EndSvgStartTag();
        if (m_embedded == Embedded::Svg) m_html += L"</svg>\n";
        if (m_embedded == Embedded::Math) m_html += L"</math>\n";
        m_embedded = Embedded::None;
    }

    bool AddImage(const Chunk& chunk) {
        for (const ImageKind& kind : kImageKinds) {
            if (!(chunk.htmlState & kind.htmlState)) continue;
            CloseEmbedded();
            const std::wstring address = std::wstring(kind.addressPrefix).append(chunk.text);
            m_html.append(L"\n<br><img src=").append(Markup::QuotedAttribute(address, L'"'));
            m_html.append(kind.otherAttributes).append(L">\n");
            return true;
        }
        return false;
    }

    /// Whether the chunk starts a picture or formula right after another.
    bool StartsAnother(int htmlState) const {
        if (htmlState == (kSvg | kSvgSpec)) return m_embedded == Embedded::Math || m_afterSvgData;
        return htmlState == (kMath | kMathMLData) && m_embedded == Embedded::Svg;
    }

    /// False for a chunk that is no part of one; it ends any that is open.
    bool AddPictureOrFormula(const Chunk& chunk) {
        if (StartsAnother(chunk.htmlState)) CloseEmbedded();
        m_afterSvgData = (chunk.htmlState & kSvgData) != 0;
        if (m_embedded == Embedded::None && (chunk.htmlState & kSvg)) {
            m_html += L"<svg ";
            m_embedded = Embedded::Svg;
            m_inSvgStartTag = true;
        } else if (m_embedded == Embedded::None && (chunk.htmlState & kMath)) {
            m_html += L"<math xmlns=\"http://www.w3.org/1998/Math/MathML\">";
            m_embedded = Embedded::Math;
        }

        if (m_embedded == Embedded::Svg && (chunk.htmlState & kSvgSpec) && m_inSvgStartTag) {
            m_html += chunk.text;
        } else if (m_embedded == Embedded::Svg && (chunk.htmlState & (kSvgSpec | kSvgData))) {
            EndSvgStartTag();
            m_html.append(chunk.text).append(L"\n");
        } else if (m_embedded == Embedded::Math && (chunk.htmlState & kMathMLData)) {
            m_html += chunk.text;
        } else {
            CloseEmbedded();
        }
        return m_embedded != Embedded::None;
    }

    void CloseFont() {
        if (!m_colour.empty()) m_html += L"</font>";
        m_colour = {};
    }

    /// Writes text in the colour of `state`. A font element never holds more than the text of one
    /// paragraph, heading or cell, so that a colour stays where the report puts it.
    void WriteText(wstring_view text, int state) {
        if (text.empty()) return;
        const wstring_view colour = FontColourName(state);
        if (colour != m_colour) {
            CloseFont();
            if (!colour.empty()) m_html.append(L"<font color=\"").append(colour).append(L"\">");
            m_colour = colour;
        }
        Markup::AppendHtmlText(m_html, text);
    }

    /// Closes the tags that the text has left open. A table or the end of the fragment does so, so
    /// that neither the table nor the host's content after the fragment is drawn within them.
    void CloseKeptTags() {
        for (std::size_t word = 0; word < std::size(kKeptWords); ++word) {
            for (int& count = m_keptOpen[word]; count > 0; --count) {
                m_html.append(L"</").append(kKeptWords[word]).append(L">");
            }
        }
    }

    /// Counts the tags that the scan leaves in the text, so that those left open can be closed.
    void NoteKeptTag(wstring_view text) {
        const auto tag = TrailingKeptTag(text);
        if (!tag) return;
        const auto* word = std::ranges::find(kKeptWords, tag->first);
        if (word == std::end(kKeptWords)) return;
        int& open = m_keptOpen[word - kKeptWords];
        open = tag->second ? open + 1 : std::max(open - 1, 0);
    }

    void AddTextChunk(const Chunk& chunk) {
        const bool isHeading =
            (chunk.state & kHeadingField) || Markup::LeadingHeadingLevel(chunk.text) != 0;
        // Such as what is left of a line that held only a table specification.
        if (!isHeading && chunk.text.empty() && !chunk.endsLine) return;
        if (isHeading) {
            if (m_block != Block::Heading) CloseBlock();
            m_block = Block::Heading;
            WriteText(chunk.text, chunk.state);
            return;
        }
        if (IsInTable()) CloseBlock();

        const bool opensParagraph = m_block != Block::Paragraph;
        if (opensParagraph) {
            CloseFont();
            m_html += L"<p>";
        }
        m_block = Block::Paragraph;
        WriteText(chunk.text, chunk.state);
        // The bare line end after a heading or a table is no line of the paragraph.
        if (chunk.endsLine && !(opensParagraph && chunk.text.empty())) m_html += L"<br>";
    }

    /// A cell is opened by the first chunk that has anything for it: text, a span or a TAB that
    /// leaves it empty. So it takes its span and alignment from its own text.
    void AddTableChunk(const Chunk& chunk) {
        if (!IsInTable()) {
            CloseBlock();
            CloseKeptTags();
            m_html += L"<table class=\"table-padded\">\n";
            m_block = Block::Table;
        }
        const wstring_view lineBreak = Markup::Contains(chunk.text, L"\t") ? L"\n" : L"";
        wstring_view rest = chunk.text;
        while (Markup::Contains(rest, L"\t")) {
            OpenCell(chunk.state, lineBreak);
            WriteText(Markup::TakeUntil(rest, L"\t"), chunk.state);
            CloseFont();
            m_html += L"</td>";
            m_block = Block::Row;
        }
        if (!rest.empty() || (chunk.state & (kSpanField | kTableBreak))) {
            OpenCell(chunk.state, lineBreak);
            WriteText(rest, chunk.state);
        }
        if (chunk.endsLine) CloseRow(chunk);
    }

    void OpenCell(int state, wstring_view lineBreak) {
        if (m_block == Block::Cell) return;
        if (m_block == Block::Table) OpenRow(state, lineBreak);
        if (state & kTableBreak) {
            m_html += kFullWidthCell;
        } else if (state & kSpanField) {
            m_html += SpanningCellOpener(state);
        } else {
            m_html += AlignedCellOpener(state);
        }
        m_block = Block::Cell;
    }

    void OpenRow(int state, wstring_view lineBreak) {
        if (state & kTableHeader) {
            if (!std::exchange(m_inHead, true)) m_html.append(L"<thead>").append(lineBreak);
            m_html.append(L"<tr>").append(lineBreak);
        } else {
            if (std::exchange(m_inHead, false)) m_html += L"</thead>\n";
            m_html += (state & kBackColour) ? kShadedRow : L"<tr>";
        }
        m_block = Block::Row;
    }

    /// A row that ends in a TAB ends in an empty cell.
    void CloseRow(const Chunk& chunk) {
        if (m_block == Block::Table) return;
        if (m_block == Block::Row) OpenCell(chunk.state, L"");
        CloseFont();
        m_html += L"</td></tr>";
        if (m_inHead && !chunk.nextLineIsHeader) {
            m_html += L"</thead>";
            m_inHead = false;
        }
        m_html += L'\n';
        m_block = Block::Table;
    }

    std::wstring m_html;
    Block m_block = Block::None;
    Embedded m_embedded = Embedded::None;
    bool m_afterSvgData = false;
    bool m_inSvgStartTag = false;
    bool m_inHead = false;
    wstring_view m_colour;                                // of the font element that is open
    std::array<int, std::size(kKeptWords)> m_keptOpen{};  // how many of each are open
};

bool IsHeader(const Markup::ChunkView& chunk) {
    return (chunk.state & kTableHeader) != 0;
}

}  // namespace

std::wstring KvtToHtml(const std::wstring& text) {
    Markup::LineReader reader(text, CFormattedString::kKeepHtmlTags);
    std::vector<Markup::ChunkView> line;
    std::vector<Markup::ChunkView> nextLine;
    const auto advance = [&] {
        line.swap(nextLine);
        reader.Read(nextLine);
        Markup::TidyTableSpec(std::span(nextLine), /*removeText=*/false);
        return !line.empty();
    };
    advance();

    Renderer renderer(Markup::RoomForHtml(text));
    while (advance()) {
        const bool nextLineIsHeader = std::ranges::any_of(nextLine, IsHeader);
        for (const Markup::ChunkView& chunk : line) {
            renderer.Add({chunk, nextLineIsHeader});
        }
    }
    return std::move(renderer).Finish();
}

}  // namespace Korva
