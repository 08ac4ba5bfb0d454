#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kvutil/Export.h"
#include "kvutil/markup/StateWords.h"
#include "kvutil/platform/CString.h"

namespace Korva {

/// Report text cut into lines and chunks, a chunk being a run of text with one formatting (see
/// StateWords.h). A host that draws reports itself sets a text and walks the chunks:
///
///     CFormattedString report(true, 1);
///     report.SetFormattedString(text, 0);
///     for (int i = 0; i < report.NumChunks(); ++i) {
///         Skip(report.ChunkPadL(i));
///         Draw(report.ChunkString(i), report.ChunkState(i));
///         Skip(report.ChunkPadR(i));
///         if (report.IsChunkSuffixCRLF(i)) NewLine();
///     }
///
/// Indices of chunks and lines are not checked.
class KVUTIL_API CFormattedString {
public:
    struct ChunkData {
        std::wstring text;
        int state = 0;
        int htmlState = 0;
        std::uint8_t padRight = 0;  ///< blanks after the text
        std::uint8_t padLeft = 0;   ///< blanks before the text
        bool endsLine = false;
        bool afterTab = false;  ///< starts a table cell
    };

    /// What stands between "<tablespec>" and "</tablespec>".
    struct TableSpec {
        enum Alignment : int { kDefault = 0, kLeft = 1, kRight = 2, kCentre = 3 };

        /// The most characters that the fixed-width layout gives a column for its width, and the
        /// most blanks for the cell spacing: a larger number counts as this. A column is still as
        /// wide as its cells need.
        static constexpr int kMostAsked = 1000;

        std::vector<int> widths;      ///< the least width of each column, in characters
        std::vector<int> alignments;  ///< an `Alignment` for each column
        int cellSpacing = 1;          ///< blanks between neighbouring cells
        std::wstring name;
    };

    enum Flags : int {
        /// Do not run `ProcessSpecialCharacters` first.
        kKeepEntities = 1,
        /// Leave b, i, u, sup, sub and h1 to h6 in the text of the chunks, and within SVG data its
        /// own elements text, symbol and svg.
        kKeepHtmlTags = 2,
    };

    CFormattedString() : CFormattedString(false) {}

    /// With `convTabsToSpaces` the text is laid out for a fixed-width font: TABs become pads, and
    /// the cells of tables are aligned in columns and wrapped. Text is measured as a monospace
    /// terminal shows it: a combining mark takes no column, an East Asian wide character two, and
    /// any other code point, a surrogate pair too, one. A tab stop is counted from the start of the
    /// line with the blanks of the stops before it. Otherwise TABs stay in the text.
    ///
    /// A chunk holds at most 255 blanks on either side. A wider pad, of a column wider than that,
    /// goes on in chunks without text and with the state of the chunk that they pad: a left pad in
    /// chunks before it, a right pad in chunks after it (the last of which then ends the line), so
    /// that a host that writes every chunk's pads puts every cell in its column. They cost a chunk
    /// for each 255 blanks of the page as it is drawn; `TableSpec::kMostAsked` bounds what a table
    /// specification can ask.
    /// A negative `reserveChunks` throws `std::length_error`.
    explicit CFormattedString(bool convTabsToSpaces, int reserveChunks = 1);

    /// Compares everything but the HTML-state words.
    bool operator==(const CFormattedString& other) const;

    /// Appends the other's chunks and lines, without laying anything out again.
    CFormattedString& operator+=(const CFormattedString& other);
    CFormattedString operator+(const CFormattedString& other) const;

    /// Replaces all chunks and lines. `flags` are `Flags`.
    void SetFormattedString(const std::wstring& text, int flags = 0);
    void Clear();

    /// Takes effect at the next `SetFormattedString`.
    void SetConvTabsToSpaces(bool convTabsToSpaces) { m_convTabsToSpaces = convTabsToSpaces; }

    int NumChunks() const { return static_cast<int>(m_chunks.size()); }
    const std::wstring& ChunkString(int i) const { return m_chunks[i].text; }
    int ChunkState(int i) const { return m_chunks[i].state; }
    int ChunkHtmlState(int i) const { return m_chunks[i].htmlState; }
    int ChunkPadL(int i) const { return m_chunks[i].padLeft; }
    int ChunkPadR(int i) const { return m_chunks[i].padRight; }

    /// Whether a line break follows. None follows a line that holds only a table specification.
    bool IsChunkSuffixCRLF(int i) const { return m_chunks[i].endsLine; }

    int NumLines() const { return static_cast<int>(m_lineEnds.size()); }
    int LineEndChunkIndex(int line) const { return m_lineEnds[line]; }

    /// Replaces `out` by the texts of all chunks, with nothing between them.
    void Unformatted(std::wstring& out) const;

    /// Set and clear state bits in the chunks from `first` to before `end`; -1 is `NumChunks()`.
    void ApplyTagToAll(int bits, int first = 0, int end = -1);
    void RemoveTagFromAll(int bits, int first = 0, int end = -1);

    /// Decodes one tag, with or without its angle brackets; false if it is none. `htmlState` is
    /// written only for a tag of embedded content. The last argument has no effect.
    static bool ConvertTag(const std::wstring& tag, int& state, int& htmlState, bool& open,
                           int = 0);
    static bool ValidTag(const std::wstring& tag, int = 0);

    /// Finds the next pair of angle brackets at or after `start`, whether it is a tag or not.
    /// False, with both positions at the length of the text, when there is none.
    static bool FindTag(const std::wstring& text, std::size_t& start, std::size_t& end);

    /// Gives the text up to the next tag with the words in force for it; false at the end.
    ///
    /// A `source` starts a scan with `flags`, and null continues it. Each thread has one scan, and
    /// its source must stay alive and unchanged until the result is false. A chunk is empty only
    /// before a span tag.
    static bool FindNextTag(std::wstring& chunk, int& state, int& htmlState,
                            const std::wstring* source, int flags = 0);

    /// The distance between tab stops, which is also the least width of a column.
    static int TabSpacing(int state);

    /// The number of columns that a cell covers.
    static int CellSpan(int state);

    /// Turns entities such as "&alpha;" and "&le;" into characters of the symbol font between
    /// their tags, and "&mdash;" into the dash. Unknown entities stay.
    static void ProcessSpecialCharacters(std::wstring& text);

    /// Reads items such as `width=10 align=right cellspacing=2 name="Dead loads"`. In the name,
    /// "&quot;", "&#60;" and "&#38;" stand for a double quote, '<' and '&'. False, with the default
    /// result, if any item is wrong.
    static bool StringToTableSpec(const std::wstring& spec, TableSpec& result);

    /// The text without its tags. Entities, TABs and line feeds stay.
    static CString StripFormatTags(const CString& text);

    /// Puts an empty line before and after each heading, but only one between two headings.
    static void InsertReturnsAtHeaders(std::wstring& text);

private:
    void CutIntoChunks(std::wstring_view text, int flags);
    void FlagLineEnds();
    void Align();
    void TidyTableSpecChunks(bool removeText);

    /// The chunks of a line run from `first` to before `end`. False beyond the last line.
    bool Line(int line, int& first, int& end) const;

    std::vector<ChunkData> m_chunks;
    std::vector<int> m_lineEnds;
    bool m_convTabsToSpaces;
};

namespace Util {

/// `CFormattedString::StripFormatTags`.
KVUTIL_API CString StripFormatTags(const CString& text);

}  // namespace Util
}  // namespace Korva
