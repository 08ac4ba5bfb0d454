#include <algorithm>
#include <string>
#include <string_view>

#include "kvutil/markup/private/DisplayWidth.h"
#include "kvutil/markup/private/TableLayout.h"
#include "kvutil/platform/Unicode.h"

namespace Korva::Markup {
namespace {

bool HasSpan(int state) {
    return (state & KvtState::kSpanField) != 0;
}

/// The characters of a cell with their states, broken into lines.
class WrappedCell {
public:
    explicit WrappedCell(Chunks cell) {
        for (const ChunkData& chunk : cell) {
            m_text += chunk.text;
            m_states.resize(m_text.size(), chunk.state);
        }
        m_spanBits = (m_text.empty() ? State(cell) : m_states.front()) & KvtState::kSpanField;
        m_lines.push_back({0, m_text.size()});
    }

    int Span() const { return CFormattedString::CellSpan(m_spanBits); }
    std::size_t NumLines() const { return m_lines.size(); }

    /// Spanning text is never broken: its columns have been widened for it.
    void BreakAt(std::size_t width) {
        std::size_t start = AfterLeadingBlank(0);
        if (std::any_of(m_states.begin() + start, m_states.end(), HasSpan)) return;

        const std::wstring_view text = m_text;
        const auto columns = static_cast<std::int64_t>(width);
        for (std::int64_t left = Columns(text.substr(start)); left > columns;) {
            // What fits, and a blank right after it, which the break drops.
            const std::size_t fits = FittingLength(text.substr(start), columns);
            const std::size_t blank = text.substr(start, fits + 1).rfind(L' ');
            const bool atBlank = blank != std::wstring_view::npos;
            // A character wider than the column still goes on a line of its own.
            const std::size_t length = std::max(fits, CodePointLength(text.substr(start)));
            const std::size_t end = start + (atBlank ? blank : length);
            m_lines.back() = {start, end};
            m_lines.push_back({atBlank ? end + 1 : end, m_text.size()});
            m_spanBits = 0;
            const std::size_t next = AfterLeadingBlank(m_lines.back().start);
            left -= Columns(text.substr(start, next - start));
            start = next;
        }
    }

    /// Appends at least one chunk, so that the cell keeps its place on lines that it does not fill.
    void AppendLine(std::size_t index, std::vector<ChunkData>& out) const {
        const Range line = index < NumLines() ? m_lines[index] : Range{};
        if (line.start == line.end) out.emplace_back().state = m_spanBits;
        for (std::size_t at = line.start; at < line.end; at += out.back().text.size()) {
            out.push_back(
                {.text = std::wstring(FirstChunk({at, line.end})), .state = m_states[at]});
        }
    }

private:
    struct Range {
        std::size_t start = 0;
        std::size_t end = 0;
    };

    std::size_t AfterLeadingBlank(std::size_t start) const {
        return start < m_text.size() && m_text[start] == L' ' ? start + 1 : start;
    }

    /// A cell that was broken has a chunk for each character, any other one for each state.
    std::wstring_view FirstChunk(Range range) const {
        auto text = std::wstring_view(m_text).substr(range.start, range.end - range.start);
        if (NumLines() > 1) return Platform::TakeCharacter(text);

        std::size_t length = 1;
        while (length < text.size() && m_states[range.start + length] == m_states[range.start]) {
            ++length;
        }
        return text.substr(0, length);
    }

    std::wstring m_text;
    std::vector<int> m_states;
    std::vector<Range> m_lines;
    int m_spanBits;
};

std::vector<WrappedCell> GetRowCells(const ColumnWidths& columns, Chunks row) {
    std::vector<WrappedCell> cells;
    std::size_t column = 0;
    for (const Chunks chunks : CellsInLine(row)) {
        WrappedCell& cell = cells.emplace_back(chunks);
        const int span = cell.Span();
        // A negative cell spacing can leave a spanning cell no room at all.
        cell.BreakAt(static_cast<std::size_t>(std::max<Width>(1, columns.Room(column, span))));
        column += span;
    }
    return cells;
}

void AppendRowCells(const std::vector<WrappedCell>& cells, std::vector<ChunkData>& out) {
    const std::size_t numLines =
        std::ranges::max_element(cells, {}, &WrappedCell::NumLines)->NumLines();
    for (std::size_t line = 0; line < numLines; ++line) {
        for (const WrappedCell& cell : cells) {
            const std::size_t first = out.size();
            cell.AppendLine(line, out);
            out[first].afterTab = &cell != &cells.front();
        }
        out.back().endsLine = true;
    }
}

}  // namespace

bool Overflows(const ColumnWidths& columns, Chunks row) {
    std::size_t column = 0;
    for (const Chunks cell : CellsInLine(row)) {
        const int state = State(cell);
        if (!HasSpan(state) && TextLength(cell) > columns.Room(column)) return true;
        column += CFormattedString::CellSpan(state);
    }
    return false;
}

void Wrap(const ColumnWidths& columns, Chunks row, std::vector<ChunkData>& out) {
    const std::size_t first = out.size();
    AppendRowCells(GetRowCells(columns, row), out);
    // The last row of the text may end without a line break.
    out.back().endsLine = row.back().endsLine;

    const int lineBits = State(row) & KvtState::kLineBits;
    for (ChunkData& chunk : Chunks(out).subspan(first)) {
        chunk.state |= lineBits;
    }
}

}  // namespace Korva::Markup
