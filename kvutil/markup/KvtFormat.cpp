/*
 * Appends report mark-up to a string that the caller owns, mostly as tags in pairs around a text.
 * The writers remember nothing between calls, so the caller keeps the order: a table is started,
 * its cells are added, each row is ended, and then the table. A cell normally leaves a TAB behind
 * it, which separates it from the next one and which the end of the row takes back. Cells, notes,
 * lists and links all pass through the same routine for styled text. Only the output target and
 * the titles are stored in an object.
 */
#include "kvutil/markup/KvtFormat.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "kvutil/markup/StateWords.h"
#include "kvutil/markup/private/TextPieces.h"

namespace Korva {
namespace {

constexpr int kLineDashes = 72;
constexpr int kCellRuleBars = 10;
constexpr wchar_t kHorizontalBar = 0x2015;
// A wider cell is split into pieces of at most this many columns.
constexpr int kWidestSpan = 7;

struct FlagWord {
    int flag;
    std::wstring_view word;
};

// The order is that of nesting: styles open from first to last and close from last to first.
constexpr FlagWord kStyles[] = {
    {CKvtFormat::kBold, L"b"},
    {CKvtFormat::kItalic, L"i"},
    {CKvtFormat::kStrikeOut, L"so"},
    {CKvtFormat::kUnderline, L"u"},
};

// For a cell the order is also the precedence: left and right together give left.
constexpr FlagWord kAlignments[] = {
    {CKvtFormat::kAlignLeft, L"left"},
    {CKvtFormat::kAlignRight, L"right"},
    {CKvtFormat::kAlignCentre, L"center"},
};

constexpr FlagWord kImageTypes[] = {
    {KvtHtmlState::kBmp, L"html_bmp"},
    {KvtHtmlState::kJpeg, L"html_jpg"},
    {KvtHtmlState::kPng, L"html_png"},
};

// The word may carry a value, as in "span=3", while the closing tag takes the bare name.
void Open(std::wstring& out, std::wstring_view word) {
    out.append(L"<").append(word).append(L">");
}

void Close(std::wstring& out, std::wstring_view word) {
    out.append(L"</").append(word).append(L">");
}

void AddTagged(std::wstring& out, std::wstring_view word, std::wstring_view text) {
    Open(out, word);
    out += text;
    Close(out, word);
}

/// A cell's text on one line and in one cell: a TAB would start another cell, and push the values
/// after it from under their headings.
CString InOneCell(const CString& text) {
    CString line = text;
    // This pair goes first, so that a blank before a line feed does not become two blanks: "a \nb"
    // gives "a b".
    line.Replace(L" \n", L" ");
    line.Replace(L'\n', L' ');
    line.Replace(L'\t', L' ');
    return line;
}

std::wstring_view ColumnAlignmentWord(int flag) {
    // The flag must match exactly, unlike in a cell, where bits are tested: 0, or an alignment
    // combined with bold, gives "default".
    const FlagWord* alignment = std::ranges::find(kAlignments, flag, &FlagWord::flag);
    return alignment != std::end(kAlignments) ? alignment->word : L"default";
}

/// Empty cells that cover `columns` columns, each after a TAB.
void AddCoveringCells(std::wstring& out, int columns) {
    // For 9 columns this writes a TAB and a span of 7, then a TAB and a span of 2; the count drops
    // to 2 and then to -5, which ends the loop.
    for (; columns > 0; columns -= kWidestSpan) {
        out += L'\t';
        const int span = std::min(columns, kWidestSpan);
        // The TAB alone makes a cell of one column.
        if (span == 1) continue;
        Open(out, L"span=" + std::to_wstring(span));
        Close(out, L"span");
    }
}

}  // namespace

void CKvtFormat::SetFile(CStdioFile* file) {
    // Only the pointer is kept, so the file must outlive its use here. Collected output is lost,
    // so it has to be read before this call.
    m_file = file;
    m_buffer.clear();
}

void CKvtFormat::SetTitles(const CString& t1, const CString& t2, const CString& t3,
                           const CString& t4, const CString& t5, const CString& t6,
                           const CString& t7, const CString& t8, const CString& t9,
                           const CString& t10, const CString& t11, const CString& t12) {
    m_titles = {t1, t2, t3, t4, t5, t6, t7, t8, t9, t10, t11, t12};
}

void CKvtFormat::AddHeader(std::wstring& out, const CString& text, int, int level) {
    out += L'\n';
    AddTagged(out, L"h" + std::to_wstring(level), text);
    out += L'\n';
}

void CKvtFormat::AddHorzLine(std::wstring& out) {
    for (int i = 0; i < kLineDashes; ++i) {
        out += L"&mdash;";
    }
    out += L'\n';
}

void CKvtFormat::AddBlankLine(std::wstring& out) {
    out += L'\n';
}

void CKvtFormat::AddString(std::wstring& out, const CString& text, int flags) {
    for (const FlagWord& style : kStyles) {
        if (flags & style.flag) Open(out, style.word);
    }
    out += text.str();
    // Closing in reverse keeps the tags nested: bold with underline opens b, u and closes u, b.
    for (auto style = std::rbegin(kStyles); style != std::rend(kStyles); ++style) {
        if (flags & style->flag) Close(out, style->word);
    }
}

void CKvtFormat::AddList(std::wstring& out, const CString& text, int flags) {
    AddString(out, text, flags);
}

void CKvtFormat::AddNote(std::wstring& out, const CString& text, int flags) {
    AddString(out, text, flags);
}

void CKvtFormat::AddLink(std::wstring& out, const CString& text, int flags, bool) {
    AddString(out, text, flags);
}

void CKvtFormat::SetLink(std::wstring&, const CString&) {}

void CKvtFormat::StartTable(std::wstring& out, int count, const int* widths, const CString& name) {
    StartTable(out, count, widths, 0, nullptr, name);
}

void CKvtFormat::StartTable(std::wstring& out, int widthCount, const int* widths, int alignCount,
                            const int* aligns, const CString& name) {
    out += L"<tablespec>";
    // Widths {10, 20} with alignments {kAlignLeft, 0} give " width=10 width=20 align=left
    // align=default". A null array adds no entries, whatever its count.
    for (int i = 0; widths != nullptr && i < widthCount; ++i) {
        out.append(L" width=").append(std::to_wstring(widths[i]));
    }
    for (int i = 0; aligns != nullptr && i < alignCount; ++i) {
        out.append(L" align=").append(ColumnAlignmentWord(aligns[i]));
    }
    if (!name.IsEmpty()) out.append(L" name=").append(Markup::QuotedName(name));
    out += L" </tablespec>\n<table><tablewrap>";
}

void CKvtFormat::StartTableRow(std::wstring&) {}

void CKvtFormat::AddTableData(std::wstring& out, const CString& text, int flags, int span, int,
                              bool addTab) {
    const bool spans = span > 1;
    const FlagWord* alignment = std::ranges::find_if(
        kAlignments, [=](const FlagWord& candidate) { return (flags & candidate.flag) != 0; });
    const bool aligned = alignment != std::end(kAlignments);

    // Span, alignment and styles nest in this order and close in reverse. A span of 16 is written
    // here as 7, and the other 9 columns follow as empty cells.
    if (spans) Open(out, L"span=" + std::to_wstring(std::min(span, kWidestSpan)));
    if (aligned) out.append(L"<align ").append(alignment->word).append(L">");
    AddString(out, InOneCell(text), flags);
    if (aligned) Close(out, L"align");
    if (spans) Close(out, L"span");
    if (span > kWidestSpan) AddCoveringCells(out, span - kWidestSpan);
    if (addTab) out += L'\t';
}

void CKvtFormat::AddTableHeader(std::wstring& out, const CString& text, int flags, int span, int) {
    out += L"<tableheader>";
    // The cell adds no TAB of its own, because the separator must stand after the closing header
    // tag.
    AddTableData(out, text, flags, span, 0, false);
    out += L"</tableheader>\t";
}

void CKvtFormat::AddTableHorzLine(std::wstring& out) {
    out.append(kCellRuleBars, kHorizontalBar).append(L"\t");
}

void CKvtFormat::EndTableRow(std::wstring& out) {
    // Just one TAB goes, so an empty last cell survives: "a\t\t" becomes "a\t", still two cells.
    if (out.ends_with(L'\t')) out.pop_back();
    out += L'\n';
}

void CKvtFormat::EndTable(std::wstring& out) {
    out += L"</tablewrap></table>";
}

void CKvtFormat::AddHtmlImage_Base64(std::wstring& out, const CString& data, int type) {
    // A type that matches no flag leaves the data without tags.
    for (const FlagWord& image : kImageTypes) {
        if (type & image.flag) Open(out, image.word);
    }
    out += data.str();
    for (const FlagWord& image : kImageTypes) {
        if (type & image.flag) Close(out, image.word);
    }
}

void CKvtFormat::AddHtmlImage(std::wstring& out, const CString& address) {
    AddTagged(out, L"html_image", address);
}

void CKvtFormat::StartSvgGraphics(std::wstring& out, int width, int height) {
    // The element stays open for the data until EndSvgGraphics closes it.
    Open(out, L"svg");
    AddTagged(out, L"svgspec", FormatString(L"width=\"%i\"height=\"%i\"", width, height));
}

void CKvtFormat::AddSvgData(std::wstring& out, const CString& data) {
    AddTagged(out, L"svgdata", data);
}

void CKvtFormat::EndSvgGraphics(std::wstring& out) {
    Close(out, L"svg");
}

void CKvtFormat::StartMathML(std::wstring& out) {
    Open(out, L"math");
}

void CKvtFormat::AddMathMLData(std::wstring& out, const CString& data) {
    AddTagged(out, L"mathmldata", data);
}

void CKvtFormat::EndMathML(std::wstring& out) {
    Close(out, L"math");
}

}  // namespace Korva
