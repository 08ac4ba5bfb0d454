#include "kvutil/markup/private/TableLayout.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

#include "kvutil/markup/private/DisplayWidth.h"
#include "kvutil/platform/private/LargeBuffer.h"
#include "kvutil/text/NumberText.h"

namespace Korva {
namespace Markup {
namespace {

using namespace KvtState;

/// In the order of `TableSpec::Alignment`.
constexpr int kAlignmentBits[] = {0, kAlignLeft, kAlignRight, kAlignCentre};

void SpreadLineBits(Chunks line) {
    const int lineBits = State(line) & kLineBits;
    for (ChunkData& chunk : line) {
        chunk.state |= lineBits;
    }
}

/// The most blanks that the pad of one chunk holds.
constexpr Width kWidestPad = UINT8_MAX;

/// The pads of the chunks while they are laid out, as wide as the layout needs them. A chunk's own
/// fields hold no more than `kWidestPad`, so a wider pad goes on in chunks without text.
class WidePads {
public:
    /// No pads, for the chunks that are in `chunks` now.
    explicit WidePads(std::span<const ChunkData> chunks = {})
        : m_first(chunks.data()), m_pads(chunks.size()) {}

    Width Left(const ChunkData& chunk) const { return At(chunk).left; }
    Width Right(const ChunkData& chunk) const { return At(chunk).right; }
    void AddLeft(const ChunkData& chunk, Width blanks) {
        At(chunk).left += std::max<Width>(blanks, 0);
    }
    void AddRight(const ChunkData& chunk, Width blanks) {
        At(chunk).right += std::max<Width>(blanks, 0);
    }

    /// Appends the pads that `other` holds for `chunks`, before those chunks are moved to the end
    /// of the list that this one is for.
    void TakeFrom(const WidePads& other, std::span<const ChunkData> chunks) {
        for (const ChunkData& chunk : chunks) {
            m_pads.push_back(other.At(chunk));
        }
    }

    /// Follows `chunks` to where they are now, with no pads for those that are new at its end.
    void Follow(std::span<const ChunkData> chunks) {
        m_first = chunks.data();
        m_pads.resize(chunks.size());
    }

    /// Writes the pads into `chunks`, for which they are. A pad that one chunk cannot hold goes on
    /// in chunks without text, with the chunk's state: a left pad in those before it, so that the
    /// first of them starts the cell, and a right pad in those after it, so that the last of them
    /// ends the line.
    void WriteInto(std::vector<ChunkData>& chunks) const {
        std::size_t blanks = 0;
        for (const PadPair& pads : m_pads) {
            blanks += BlankChunksFor(pads.left) + BlankChunksFor(pads.right);
        }
        if (blanks == 0) {
            for (std::size_t i = 0; i < chunks.size(); ++i) {
                chunks[i].padLeft = static_cast<std::uint8_t>(m_pads[i].left);
                chunks[i].padRight = static_cast<std::uint8_t>(m_pads[i].right);
            }
            return;
        }
        std::vector<ChunkData> padded;
        Platform::ReserveLarge(padded, chunks.size() + blanks);
        for (std::size_t i = 0; i < chunks.size(); ++i) {
            AppendPadded(std::move(chunks[i]), m_pads[i], padded);
        }
        chunks = std::move(padded);
    }

private:
    struct PadPair {
        Width left = 0;
        Width right = 0;
    };

    static std::size_t BlankChunksFor(Width pad) {
        return pad > kWidestPad ? static_cast<std::size_t>((pad - 1) / kWidestPad) : 0;
    }

    static void AppendPadded(ChunkData chunk, PadPair pads, std::vector<ChunkData>& out) {
        ChunkData blank;
        blank.state = chunk.state & ~kTableSpec;
        for (; pads.left > kWidestPad; pads.left -= kWidestPad) {
            ChunkData& before = out.emplace_back(blank);
            before.padLeft = kWidestPad;
            before.afterTab = std::exchange(chunk.afterTab, false);
        }
        chunk.padLeft = static_cast<std::uint8_t>(pads.left);

        const bool endsLine = chunk.endsLine;
        chunk.padRight = static_cast<std::uint8_t>(std::min(pads.right, kWidestPad));
        chunk.endsLine = endsLine && pads.right <= kWidestPad;
        out.push_back(std::move(chunk));
        for (Width rest = pads.right - kWidestPad; rest > 0; rest -= kWidestPad) {
            ChunkData& after = out.emplace_back(blank);
            after.padRight = static_cast<std::uint8_t>(std::min(rest, kWidestPad));
            after.endsLine = endsLine && rest <= kWidestPad;
        }
    }

    PadPair& At(const ChunkData& chunk) { return m_pads[&chunk - m_first]; }
    const PadPair& At(const ChunkData& chunk) const { return m_pads[&chunk - m_first]; }

    const ChunkData* m_first;
    std::vector<PadPair> m_pads;
};

bool IsInTable(Chunks line) {
    return (line.front().state & kTable) != 0;
}

/// Lays a line out as ordinary text. A tab stop is counted from the start of the line as it is
/// shown, with the blanks of the stops before it.
void ReplaceTabsInLine(Chunks line, WidePads& pads) {
    const int spacing = CFormattedString::TabSpacing(line.front().state);
    Width column = 0;
    for (ChunkData& chunk : line) {
        chunk.state &= ~kTable;
        if (std::exchange(chunk.afterTab, false)) {
            pads.AddLeft(chunk, spacing - column % spacing);
        }
        column += pads.Left(chunk) + Columns(chunk.text) + pads.Right(chunk);
    }
}

bool IsNumber(Chunks cell) {
    CString text;
    for (const ChunkData& chunk : cell) {
        text += chunk.text;
    }
    return Vesk::IsNumeric(text);
}

int AlignmentOf(Chunks cell, const TableSpec& spec, std::size_t column) {
    if (const int own = State(cell) & kAlignField) return own;
    if (column < spec.alignments.size() && spec.alignments[column] != TableSpec::kDefault) {
        return kAlignmentBits[spec.alignments[column]];
    }
    return IsNumber(cell) ? kAlignRight : kAlignLeft;
}

void Pad(const TableSpec& spec, const ColumnWidths& columns, Chunks line, WidePads& pads) {
    std::size_t column = 0;
    for (const Chunks cell : CellsInLine(line)) {
        const int span = CFormattedString::CellSpan(State(cell));
        const int alignment = AlignmentOf(cell, spec, column);
        const Width free = columns.Room(column, span) - TextLength(cell);
        const Width left = alignment == kAlignRight    ? free
                           : alignment == kAlignCentre ? free / 2
                                                       : 0;
        pads.AddLeft(cell.front(), left);
        pads.AddRight(cell.back(), free - left);
        if (column > 0) pads.AddLeft(cell.front(), CellSpacing(spec));
        column += span;
    }
}

/// Calls `visit` for each line of `chunks`.
template <class Visit>
void ForEachLine(Chunks chunks, Visit visit) {
    std::size_t first = 0;
    for (std::size_t end = 1; end <= chunks.size(); ++end) {
        if (!chunks[end - 1].endsLine && end < chunks.size()) continue;
        visit(chunks.subspan(first, end - first));
        first = end;
    }
}

/// Pads lines in place. Rows that have to be wrapped are set aside and put in all at once at the
/// end, so that no chunk is moved more than once.
class Layout {
public:
    /// For the lines of `chunks`.
    explicit Layout(std::span<const ChunkData> chunks) : m_pads(chunks) {}

    void AlignLines(std::span<const Chunks> lines) {
        auto spec = std::make_shared<TableSpec>();  // stays in force until the next one
        for (auto line = lines.begin(); line != lines.end();) {
            for (const ChunkData& chunk : *line) {
                if (!(chunk.state & kTableSpec)) continue;
                spec = std::make_shared<TableSpec>();
                CFormattedString::StringToTableSpec(chunk.text, *spec);
            }
            if (IsInTable(*line)) {
                const auto end = std::find_if_not(line, lines.end(), IsInTable);
                AlignTable(spec, {line, end});
                line = end;
            } else {
                ReplaceTabsInLine(*line++, m_pads);
            }
        }
    }

    /// Puts the pads into `chunks`, to which the lines belong, and the rows that overflow their
    /// columns in wrapped. True when chunks have been added or removed.
    bool Finish(std::vector<ChunkData>& chunks) {
        const std::size_t count = chunks.size();
        if (!m_wrappedTables.empty()) chunks = WithWrappedRows(chunks);
        m_pads.WriteInto(chunks);
        return chunks.size() != count || !m_wrappedTables.empty();
    }

private:
    struct WrappedTable {
        std::shared_ptr<const TableSpec> spec;
        ColumnWidths columns;
        std::vector<Chunks> rows;  ///< those that overflow
    };

    /// Moves `chunks` into a list in which the rows set aside are wrapped, and the pads with them.
    std::vector<ChunkData> WithWrappedRows(Chunks chunks) {
        std::vector<ChunkData> result;
        Platform::ReserveLarge(result, chunks.size() + m_charactersToWrap);
        WidePads pads;
        const auto moveUpTo = [&](Chunks::iterator& next, Chunks::iterator end) {
            pads.TakeFrom(m_pads, {next, end});
            std::move(next, end, std::back_inserter(result));
            next = end;
        };
        auto next = chunks.begin();
        for (const WrappedTable& table : m_wrappedTables) {
            for (const Chunks row : table.rows) {
                moveUpTo(next, row.begin());
                next = row.end();

                const std::size_t first = result.size();
                Wrap(table.columns, row, result);
                pads.Follow(result);
                ForEachLine(Chunks(result).subspan(first),
                            [&](Chunks line) { Pad(*table.spec, table.columns, line, pads); });
            }
        }
        moveUpTo(next, chunks.end());
        pads.Follow(result);
        m_pads = std::move(pads);
        return result;
    }

    void AlignTable(const std::shared_ptr<const TableSpec>& spec, std::span<const Chunks> lines) {
        WrappedTable table{spec, ColumnWidths(*spec, lines), {}};
        for (const Chunks line : lines) {
            if (IsTableBreak(line)) {
                ReplaceTabsInLine(line, m_pads);
            } else if (table.columns.NeedWrap() && Overflows(table.columns, line)) {
                table.rows.push_back(line);
                m_charactersToWrap += TextLength(line);
            } else {
                Pad(*spec, table.columns, line, m_pads);
            }
        }
        if (!table.rows.empty()) m_wrappedTables.push_back(std::move(table));
    }

    WidePads m_pads;
    std::vector<WrappedTable> m_wrappedTables;
    std::size_t m_charactersToWrap = 0;
};

}  // namespace

int State(Chunks chunks) {
    int state = 0;
    for (const ChunkData& chunk : chunks) {
        state |= chunk.state;
    }
    return state;
}

Width TextLength(Chunks chunks) {
    Width length = 0;
    for (const ChunkData& chunk : chunks) {
        length += Columns(chunk.text);
    }
    return length;
}

std::vector<Chunks> CellsInLine(Chunks line) {
    std::vector<Chunks> cells;
    for (auto start = line.begin(); start != line.end();) {
        const auto end = std::ranges::find_if(start + 1, line.end(), &ChunkData::afterTab);
        cells.emplace_back(start, end);
        start = end;
    }
    return cells;
}

}  // namespace Markup

void CFormattedString::Align() {
    using namespace Markup;

    std::vector<Chunks> lines;
    lines.reserve(m_lineEnds.size());
    ForEachLine(m_chunks, [&](Chunks line) { SpreadLineBits(lines.emplace_back(line)); });

    Layout layout(m_chunks);
    layout.AlignLines(lines);
    if (layout.Finish(m_chunks)) FlagLineEnds();
}

}  // namespace Korva
