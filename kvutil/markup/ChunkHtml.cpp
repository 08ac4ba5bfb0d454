#include "kvutil/markup/ChunkHtml.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "kvutil/markup/FormattedString.h"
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

/// A chunk, with what the renderer needs to know of its neighbours.
struct Chunk : Markup::ChunkView {
    bool previousSpans;
    bool nextSpans;
    bool nextLineIsHeader;
};

class Renderer {
public:
    explicit Renderer(std::size_t room) { Platform::ReserveLarge(m_html, room); }

    void Add(const Chunk& chunk) {
        if (chunk.htmlState & kEmbeddedContent) CloseBlock(L"</tr></thead>\n");
        if (AddImage(chunk) || AddPictureOrFormula(chunk) || (chunk.state & kTableSpec)) return;

        const bool inTable = (chunk.state & kTable) != 0;
        m_piece.clear();
        inTable ? BuildTablePiece(chunk) : BuildTextPiece(chunk);
        if (!m_piece.empty()) ChangeColour(FontColourName(chunk.state));
        m_html += m_piece;
        if (inTable && chunk.endsLine) m_html += L'\n';
    }

    std::wstring Finish() && {
        CloseBlock(L"</tr>\n");
        CloseEmbedded();
        return std::move(m_html);
    }

private:
    /// What is open. In `Cell`, it may instead be left to the next chunk to open a spanning cell.
    enum class Block { None, Paragraph, Table, Row, Cell };
    enum class Embedded { None, Svg, Math };

    bool IsInTable() const { return m_block >= Block::Table; }

    void CloseBlock(wstring_view headerRowCloser = L"</tr>\n</thead>\n") {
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

    void ChangeColour(wstring_view colour) {
        if (colour == m_colour) return;
        if (!m_colour.empty()) m_html += L"</font>";
        if (!colour.empty()) m_html.append(L"<font color=\"").append(colour).append(L"\">");
        m_colour = colour;
    }

    void BuildTextPiece(const Chunk& chunk) {
        const bool isHeading =
            (chunk.state & kHeadingField) || Markup::LeadingHeadingLevel(chunk.text) != 0;
        if (isHeading || IsInTable()) CloseBlock();
        m_piece = chunk.text;
        if (isHeading) return;

        const bool opensParagraph = m_block != Block::Paragraph;
        if (opensParagraph) m_html += L"<p>";
        m_block = Block::Paragraph;
        // The bare line end after a heading or a table is no line of the paragraph.
        if (chunk.endsLine && !(opensParagraph && chunk.text.empty())) m_piece += L"<br>";
    }

    void BuildTablePiece(const Chunk& chunk) {
        if (!IsInTable()) {
            CloseBlock();
            m_html += L"<table class=\"table-padded\">\n";
            m_block = Block::Table;
        }
        if (Markup::Contains(chunk.text, L"\t")) {
            AddCells(chunk);
        } else if (!chunk.text.empty()) {
            if (m_block == Block::Table) OpenRow(chunk.state, L"");
            OpenCell(chunk);
            m_piece += chunk.text;
        }
        if (chunk.endsLine) CloseRow(chunk);
    }

    void AddCells(const Chunk& chunk) {
        wstring_view rest = chunk.text;
        while (Markup::Contains(rest, L"\t")) {
            if (m_block == Block::Table) OpenRow(chunk.state, L"\n");
            if (m_block != Block::Cell) OpenCell(chunk);
            m_piece.append(Markup::TakeUntil(rest, L"\t")).append(L"</td>");
            m_block = Block::Row;
        }

        if (chunk.state & kSpanField) {
            m_piece += SpanningCellOpener(chunk.state);
        } else if (!(chunk.endsLine && rest.empty()) && !chunk.nextSpans) {
            m_piece += AlignedCellOpener(chunk.state);
        }
        m_piece += rest;
        m_block = Block::Cell;
    }

    void OpenRow(int state, wstring_view lineBreak) {
        if (state & kTableHeader) {
            if (!std::exchange(m_inHead, true)) m_piece.append(L"<thead>").append(lineBreak);
            m_piece.append(L"<tr>").append(lineBreak);
        } else {
            m_piece += (state & kBackColour) ? kShadedRow : L"<tr>";
        }
        m_block = Block::Row;
    }

    /// Writes nothing for a chunk that goes on with the cell of the one before it.
    void OpenCell(const Chunk& chunk) {
        if (chunk.state & kTableBreak) {
            m_piece += kFullWidthCell;
        } else if (chunk.state & kSpanField) {
            if (!chunk.previousSpans) m_piece += SpanningCellOpener(chunk.state);
        } else if (m_block != Block::Cell) {
            m_piece += AlignedCellOpener(chunk.state);
        }
        m_block = Block::Cell;
    }

    void CloseRow(const Chunk& chunk) {
        if (m_block == Block::Cell) m_piece += L"</td>";
        m_piece += L"</tr>";
        if (m_inHead && !chunk.nextLineIsHeader) {
            m_piece += L"</thead>";
            m_inHead = false;
        }
        m_block = Block::Table;
    }

    std::wstring m_html;
    std::wstring m_piece;  // the HTML of the current chunk, which a change of colour precedes
    Block m_block = Block::None;
    Embedded m_embedded = Embedded::None;
    bool m_afterSvgData = false;
    bool m_inSvgStartTag = false;
    bool m_inHead = false;
    wstring_view m_colour;
};

bool Spans(const Markup::ChunkView& chunk) {
    return (chunk.state & kSpanField) != 0;
}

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
    for (bool previousSpans = false; advance();) {
        const bool nextLineIsHeader = std::ranges::any_of(nextLine, IsHeader);
        const bool nextLineSpans = !nextLine.empty() && Spans(nextLine.front());
        for (std::size_t i = 0; i < line.size(); ++i) {
            const bool nextSpans = i + 1 < line.size() ? Spans(line[i + 1]) : nextLineSpans;
            renderer.Add({line[i], previousSpans, nextSpans, nextLineIsHeader});
            previousSpans = Spans(line[i]);
        }
    }
    return std::move(renderer).Finish();
}

}  // namespace Korva
