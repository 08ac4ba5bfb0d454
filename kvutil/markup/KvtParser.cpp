#include "kvutil/markup/KvtParser.h"

#include <algorithm>
#include <climits>
#include <cwchar>
#include <iterator>
#include <stdexcept>

#include "kvutil/markup/FormattedString.h"
#include "kvutil/markup/TreeHtml.h"
#include "kvutil/markup/private/TextPieces.h"
#include "kvutil/markup/private/TreeParser.h"
#include "kvutil/markup/private/TreeVocabulary.h"
#include "kvutil/markup/private/Vocabulary.h"
#include "kvutil/platform/CString.h"
#include "kvutil/platform/Characters.h"
#include "kvutil/platform/private/LargeBuffer.h"

namespace Korva::Markup {
namespace {

using std::wstring_view;

/// Each table within a cell takes stack and another pass over the cell's text.
constexpr int kDeepestTable = 32;

/// The span of a line that runs across the whole table.
constexpr int kTableBreakSpan = 100;

template <class Node, class... Arguments>
CKvtNode& Append(CKvtNode& parent, Arguments&&... arguments) {
    return parent.Append(std::make_unique<Node>(std::forward<Arguments>(arguments)...));
}

/// Null unless the last child is a `Node`.
template <class Node>
const Node* LastChild(const CKvtNode& parent) {
    const CKvtNode::Nodes& children = parent.Children();
    return children.empty() ? nullptr : dynamic_cast<const Node*>(children.back().get());
}

/// The parent, or the node itself at the top.
CKvtNode& Above(CKvtNode& node) {
    return node.Parent() != nullptr ? *node.Parent() : node;
}

/// Whether a closing tag's word is one of report text. Any other, such as "</td>" or "</ ", is
/// text.
bool IsKnownClosing(wstring_view word) {
    if (DecodeTag(word).IsValid()) return true;
    word.remove_prefix(1);
    return FindInlineTag(word) != nullptr || IsStructureTag(word);
}

/// Whether the node is the header or the body of a table.
bool IsSection(const CKvtNode* node) {
    return dynamic_cast<const CTableBodyKvtNode*>(node) != nullptr ||
           dynamic_cast<const CTableHeaderKvtNode*>(node) != nullptr;
}

/// Removes the first occurrence, if there is one.
bool RemoveMarker(CString& text, wstring_view marker) {
    const int at = text.Find(marker);
    if (at >= 0) text.Delete(at, static_cast<int>(marker.size()));
    return at >= 0;
}

/// The integer with which the text starts.
int LeadingInteger(const std::wstring& text) {
    constexpr int kDecimal = 10;
    wchar_t* end = nullptr;
    const long long value = std::wcstoll(text.c_str(), &end, kDecimal);
    if (end == text.c_str()) throw std::invalid_argument("invalid stoi argument");
    if (value < INT_MIN || value > INT_MAX) throw std::out_of_range("stoi argument out of range");
    return static_cast<int>(value);
}

/// Whether the text, after any white space, starts with a decimal number: a sign, then digits
/// with or without a point, or a point and digits. "12 kN" does; "inf", "nan" and hexadecimal
/// "0x1A" do not.
bool StartsWithNumber(wstring_view text) {
    const auto isHexDigit = [](wchar_t c) {
        return Platform::IsDigit(c) ||
               (Platform::ToLower(c) >= L'a' && Platform::ToLower(c) <= L'f');
    };
    text.remove_prefix(std::min(text.size(), text.find_first_not_of(L" \t\n\v\f\r")));
    if (text.starts_with(L'+') || text.starts_with(L'-')) text.remove_prefix(1);
    const bool isHexadecimal = text.size() > 2 && text[0] == L'0' &&
                               Platform::ToLower(text[1]) == L'x' &&
                               (isHexDigit(text[2]) || text[2] == L'.');
    if (isHexadecimal) return false;
    if (text.starts_with(L'.')) text.remove_prefix(1);
    return !text.empty() && Platform::IsDigit(text.front());
}

/// `"Load Cases"` gives load-cases. A name with blanks takes the items after `item` with it.
std::wstring ReadName(wstring_view value, const std::vector<wstring_view>& items,
                      std::size_t& item) {
    CString name(value);
    for (bool open = std::ranges::count(value, L'"') == 1; open && item + 1 < items.size();) {
        name += L'-';
        name += items[++item];
        open = !Contains(items[item], L"\"");
    }
    RemoveMarker(name, L"\"");
    RemoveMarker(name, L"\"");
    return UnescapedName(name.MakeLower());
}

CTableSpec ReadTableSpec(wstring_view& text) {
    CTableSpec spec;
    const std::vector<wstring_view> items = SplitAt(TakeUntil(text, L"</tablespec>"), L' ');
    for (std::size_t i = 0; i < items.size(); ++i) {
        wstring_view item = items[i];
        const wstring_view key = TakeUntil(item, L"=");
        const wstring_view value = TakeUntil(item, L"=");
        if (key == L"width") spec.widths.push_back(LeadingInteger(std::wstring(value)));
        if (key == L"align") spec.alignments.push_back(AlignOfWord(value));
        if (key == L"name") spec.name = ReadName(value, items, i);
    }
    return spec;
}

/// The number of TABs by which a table that is appended to `parent` is indented: those that lead
/// into it, on a line of their own. TABs that begin the text before, as in "\n\tAll pass.\n",
/// indent that text, not the table.
std::size_t Indentation(const CKvtNode& parent) {
    const auto* before = LastChild<CTextKvtNode>(parent);
    if (before == nullptr) return 0;
    const wstring_view text = before->Value();
    const wstring_view lastLine = text.substr(text.rfind(L'\n') + 1);
    return lastLine.find_first_not_of(L'\t') == wstring_view::npos ? lastLine.size() : 0;
}

/// Takes the shading tags out of a line and says whether its row is shaded. `open` is whether
/// shading is in force, before the line and then after it.
bool TakeBackColour(CString& line, bool& open) {
    if (line.Replace(L"<backcolor>", L"") > 0) open = true;
    const bool shaded = open && line.Find(L"</backcolor>") != 0;
    if (line.Replace(L"</backcolor>", L"") > 0) open = false;
    return shaded;
}

/// Takes the opening align tag out of a cell, which must hold one, and gives its alignment.
/// What stands around the tag stays, such as the span of "<span=2><align left>a</align></span>".
Align TakeAlignment(CString& cell) {
    constexpr wstring_view kOpener = L"<align ";
    const int start = cell.Find(kOpener);
    wstring_view rest = wstring_view(cell).substr(start + kOpener.size());
    const Align align = AlignOfWord(TakeUntil(rest, L">"));
    cell = cell.Left(start) + CString(rest);
    return align;
}

/// Null unless the last child is an element of that name.
const CElementKvtNode* LastElement(const CKvtNode& parent, wstring_view name) {
    const auto* element = LastChild<CElementKvtNode>(parent);
    return element != nullptr && element->Name() == name ? element : nullptr;
}

int ColumnSpan(wstring_view cellText, const CKvtNode& row) {
    if (Contains(cellText, L"tablebreak")) return kTableBreakSpan;
    if (const auto* span = LastElement(row, L"span")) return LeadingInteger(span->Value());

    // A title has its span within the header tags, where it may also be a piece of HTML.
    const auto* header = LastElement(row, L"tableheader");
    const auto* span = header != nullptr ? LastElement(*header, L"span") : nullptr;
    if (span == nullptr) return 1;
    return CFormattedString::CellSpan(DecodeTag(L"span=" + span->Value()).state);
}

/// The index of the first child that comes after the last cell.
std::size_t FirstLooseChild(const CKvtNode& row) {
    const auto isCell = [](const auto& child) {
        return dynamic_cast<const CTableDataKvtNode*>(child.get()) != nullptr;
    };
    const CKvtNode::Nodes& children = row.Children();
    return children.rend() - std::find_if(children.rbegin(), children.rend(), isCell);
}

/// Each step takes the node that is open and gives the one that is open afterwards, since the tags
/// of a cell may leave a node open or close more than they opened.
class Parser {
public:
    explicit Parser(const OnSettled& onSettled) : m_onSettled(onSettled) {}

    CKvtNode& ParseText(wstring_view text, CKvtNode& start) {
        CKvtNode* current = &start;
        while (!text.empty()) {
            if (text.front() == L'<') {
                current = &ReadTag(text, *current);
            } else {
                if (m_tableDepth == 0) Settle(*current);
                ReadText(text, *current);
            }
        }
        return *current;
    }

private:
    void Settle(CKvtNode& open) {
        m_lastCell = nullptr;
        if (m_onSettled) m_onSettled(open);
    }

    static void ReadText(wstring_view& text, CKvtNode& current) {
        const wstring_view run = text.substr(0, text.find(L'<'));
        Append<CTextKvtNode>(current, std::wstring(run));
        text.remove_prefix(run.size());
    }

    CKvtNode& ReadTag(wstring_view& text, CKvtNode& current) {
        const std::size_t wordEnd = std::min(text.find_first_of(L"=> <", 1), text.size());
        const wstring_view word = text.substr(1, wordEnd - 1);
        // A '<' within the word starts the next tag, as in "<1.0<b>" or "<</span>".
        const bool startsNoTag = wordEnd < text.size() && text[wordEnd] == L'<';
        const wstring_view tag = text.substr(0, startsNoTag ? wordEnd : wordEnd + 1);
        text.remove_prefix(tag.size());

        if (startsNoTag || (word.starts_with(L'/') && !IsKnownClosing(word))) {
            Append<CTextKvtNode>(current, std::wstring(tag));
            return current;
        }
        // Closing tags such as "</u>" have opened nothing, and must not lead out of the row.
        if (word.starts_with(L'/')) return IsSection(current.Parent()) ? current : Above(current);

        const bool isTable = word == L"table" || word == L"tablespec";
        const bool isKnown = FindInlineTag(word) != nullptr || IsStructureTag(word);
        if (!isKnown || (isTable && m_tableDepth == kDeepestTable)) {
            Append<CTextKvtNode>(current, std::wstring(tag));
        } else if (word == L"pagebreak") {
            Append<CPageBreakKvtNode>(current);
        } else if (isTable) {
            ReadTable(text, word == L"tablespec", current);
        } else {
            const wstring_view value = tag.ends_with(L'>') ? L"" : TakeUntil(text, L">");
            return Append<CElementKvtNode>(current, std::wstring(word), std::wstring(value));
        }
        return current;
    }

    void ReadTable(wstring_view& text, bool hasSpec, CKvtNode& current) {
        CTableSpec spec;
        if (hasSpec) {
            spec = ReadTableSpec(text);
            TakeUntil(text, L"<table>");
        }
        const std::size_t indentation = Indentation(current);
        ++m_tableDepth;
        ParseTable(TakeUntil(text, L"</table>"), indentation, Append<CTableKvtNode>(current, spec));
        --m_tableDepth;
    }

    void ParseTable(wstring_view body, std::size_t indentation, CKvtNode& table) {
        std::vector<wstring_view> lines = SplitAt(body, L'\n');
        // The first line's indentation stood before the table.
        const std::wstring firstLine = std::wstring(indentation, L'\t').append(lines.front());
        lines.front() = firstLine;

        auto line = lines.begin();
        CKvtNode* section = &Append<CTableHeaderKvtNode>(table);
        for (; line != lines.end() && Contains(*line, L"tableheader"); ++line) {
            section = &ParseTableRow(CString(*line), indentation, false, *section);
        }

        section = &Append<CTableBodyKvtNode>(Above(*section));
        for (bool backColourOpen = false; line != lines.end(); ++line) {
            CString row(*line);
            const bool shaded = TakeBackColour(row, backColourOpen);
            section = &ParseTableRow(std::move(row), indentation, shaded, *section);
        }
    }

    CKvtNode& ParseTableRow(CString line, std::size_t indentation, bool backColour,
                            CKvtNode& section) {
        RemoveMarker(line, L"<tablewrap>");
        RemoveMarker(line, L"</tablewrap>");

        if (m_tableDepth == 1 && IsSection(&section)) Settle(section);
        CKvtNode& row = Append<CTableRowKvtNode>(section, backColour);
        CKvtNode* current = &row;
        const std::vector<wstring_view> cells = SplitAt(line, L'\t');
        // Only the empty cells of an indentation are dropped, so that a row that is not indented
        // keeps its values under their headings.
        std::size_t first = 0;
        while (first < indentation && first < cells.size() && cells[first].empty()) {
            ++first;
        }
        Align align = Align::Default;  // holds from cell to cell until it is closed
        for (std::size_t i = first; i < cells.size(); ++i) {
            CString cell(cells[i]);
            if (Contains(cell, L"<align ")) align = TakeAlignment(cell);
            const bool closesAlignment = RemoveMarker(cell, L"</align>");
            current = &ParseTableCell(cell, align, *current, row, i + 1 == cells.size());
            if (closesAlignment) align = Align::Default;
        }
        return Above(*current);
    }

    /// A cell holds whatever of the row's children follow the last cell. Inline tags that the
    /// cell leaves open are closed with it and opened again for the next cell, so that a cell never
    /// stands inside another, as it would for "<b>Total\t12.5</b>".
    CKvtNode& ParseTableCell(wstring_view text, Align align, CKvtNode& current, CKvtNode& row,
                             bool isLast) {
        CKvtNode& open = ParseText(text, current);
        const int span = ColumnSpan(text, open);
        const bool isNumber = EndsInNumber(open);
        auto cell = std::make_unique<CTableDataKvtNode>(isNumber ? Align::Right : align, span);

        // Those that the HTML can show, innermost first, each once: a cell that leaves thousands
        // open must not cost thousands of nodes in every cell after it.
        std::vector<const CElementKvtNode*> openTags;
        for (CKvtNode* node = &open; node != &row && !isLast; node = node->Parent()) {
            const auto* tag = dynamic_cast<const CElementKvtNode*>(node);
            if (tag == nullptr) break;
            const auto same = [tag](const CElementKvtNode* other) {
                return other->Name() == tag->Name() && other->Value() == tag->Value();
            };
            if (std::ranges::none_of(openTags, same)) openTags.push_back(tag);
            if (openTags.size() == CKvtNodeVisitor::kDeepestInlineTags) break;
        }
        const std::size_t firstLoose = FirstLooseChild(row);
        m_lastCellEndsInNumber = isNumber && firstLoose < row.Children().size();
        m_lastCell = &row.WrapChildren(firstLoose, std::move(cell));
        if (isLast) return row;

        CKvtNode* reopened = &row;
        for (auto tag = openTags.rbegin(); tag != openTags.rend(); ++tag) {
            reopened = &Append<CElementKvtNode>(*reopened, (*tag)->Name(), (*tag)->Value());
        }
        return *reopened;
    }

    /// Whether the very last node below `top` is a text that starts with a number.
    bool EndsInNumber(const CKvtNode& top) const {
        for (const CKvtNode* node = &top;; node = node->Children().back().get()) {
            if (node == m_lastCell) return m_lastCellEndsInNumber;
            if (const auto* text = dynamic_cast<const CTextKvtNode*>(node)) {
                return StartsWithNumber(text->Value());
            }
            if (node->Children().empty()) return false;
        }
    }

    const OnSettled& m_onSettled;
    int m_tableDepth = 0;

    // Spares `EndsInNumber` from going down the same deep cell again and again.
    const CKvtNode* m_lastCell = nullptr;
    bool m_lastCellEndsInNumber = false;
};

std::wstring ReadToEnd(std::wistream& in) {
    std::wstring text;
    if (in.good())
        Platform::ReserveLarge(text, std::max<std::streamsize>(in.rdbuf()->in_avail(), 0));
    wchar_t block[4096];
    do {
        in.read(block, std::ssize(block));
        text.append(block, static_cast<std::size_t>(in.gcount()));
    } while (in);
    return text;
}

}  // namespace

CKvtNode& ParseInto(CKvtNode& node, std::wstring_view text, const OnSettled& onSettled) {
    return Parser(onSettled).ParseText(text, node);
}

}  // namespace Korva::Markup

CKvtNode* ParseKvtString(std::wistream& in, CKvtNode* node) {
    return &Korva::Markup::ParseInto(*node, Korva::Markup::ReadToEnd(in));
}

CKvtTree ParseKvtStream(std::wistream& in) {
    CKvtTree tree;
    ParseKvtString(in, tree.Root());
    return tree;
}
