#include "kvutil/markup/KvtFormatCsv.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "kvutil/markup/FormattedString.h"
#include "kvutil/markup/private/Entities.h"
#include "kvutil/markup/private/LineReader.h"
#include "kvutil/markup/private/TextPieces.h"
#include "kvutil/platform/Characters.h"
#include "kvutil/platform/Time.h"
#include "kvutil/platform/private/LargeBuffer.h"

namespace Korva {
namespace {

/// Output is handed on in pieces of about this many characters.
constexpr std::size_t kBlockLength = 1 << 14;

constexpr std::wstring_view kStartTable = L"START_TABLE";
constexpr std::wstring_view kEndTable = L"END_TABLE\n";

struct Script {
    int state;
    std::wstring_view digits;
    std::wstring_view mark;
};

constexpr Script kScripts[] = {
    {KvtState::kSubscript, L"₀₁₂₃₄₅₆₇₈₉", L"&/"},
    {KvtState::kSuperscript, L"⁰¹²³⁴⁵⁶⁷⁸⁹", L"&\\"},
};

std::wstring WithScripts(std::wstring text, int state) {
    std::wstring prefix;
    std::wstring suffix;
    for (const Script& script : kScripts) {
        if (!(state & script.state)) continue;
        if (std::ranges::all_of(text, Platform::IsDigit<wchar_t>)) {
            for (wchar_t& digit : text) {
                digit = script.digits[digit - L'0'];
            }
        } else {
            prefix += script.mark;
            suffix += L';';
        }
    }
    return prefix + std::move(text) + suffix;
}

/// The same for each cell of the text, so that the marks of a script that runs on across a TAB do
/// not stray into the next cell.
std::wstring WithScriptsInEachCell(std::wstring_view text, int state) {
    if (!(state & (KvtState::kSubscript | KvtState::kSuperscript))) return std::wstring(text);
    std::wstring result;
    bool first = true;
    for (const std::wstring_view cell : Markup::SplitAt(text, L'\t')) {
        if (!std::exchange(first, false)) result += L'\t';
        result += WithScripts(std::wstring(cell), state);
    }
    return result;
}

/// Gathers each cell whole, from however many chunks, before it decides whether to quote it.
class DelimitedText {
public:
    /// `atLineStart` tells whether what was written before ends its line.
    explicit DelimitedText(wchar_t delimiter, bool atLineStart = true)
        : m_delimiter(delimiter), m_atLineStart(atLineStart) {}

    /// A TAB in `text` ends a cell. The cell spans `span` columns if `text` adds to it, or if
    /// `text` is empty: a spanning cell without text is an empty chunk.
    void Add(std::wstring_view text, int span) {
        if (text.empty()) m_span = std::max(m_span, span);
        for (std::size_t tab; (tab = text.find(L'\t')) != text.npos; text.remove_prefix(tab + 1)) {
            AddToCell(text.substr(0, tab), span);
            EndCell({&m_delimiter, 1});
        }
        AddToCell(text, span);
    }

    /// Writes the cell, an empty field for each further column that it spans, and then
    /// `following` as it stands.
    void EndCell(std::wstring_view following) {
        const std::wstring field = Field(m_cell.str());
        m_finished.append(field).append(static_cast<std::size_t>(m_span - 1), m_delimiter);
        m_finished.append(following);
        if (!following.empty()) {
            m_atLineStart = following.back() == L'\n';
        } else if (!field.empty() || m_span > 1) {
            m_atLineStart = false;
        }
        m_cell.Empty();
        m_span = 1;
    }

    /// Ends the cell, and writes `line`, which ends in a line feed, on a line of its own.
    void AddLine(std::wstring_view line) {
        EndCell({});
        EndCell(m_atLineStart ? line : L"\n" + std::wstring(line));
    }

    /// The text as a field: in double quotes if it holds the delimiter, a double quote, CR or LF,
    /// and with each double quote doubled.
    std::wstring Field(std::wstring_view text) const {
        const auto isSpecial = [this](wchar_t c) {
            return c == L'"' || c == m_delimiter || c == L'\r' || c == L'\n';
        };
        if (std::ranges::none_of(text, isSpecial)) return std::wstring(text);
        CString quoted(text);
        quoted.Replace(L"\"", L"\"\"");
        return L'"' + std::move(quoted).str() + L'"';
    }

    std::size_t FinishedLength() const { return m_finished.size(); }
    std::wstring TakeFinished() { return std::exchange(m_finished, {}); }

private:
    /// Entities are decoded here, after the cells are cut apart, so that "&#9;" stays in its cell.
    void AddToCell(std::wstring_view text, int span) {
        if (text.empty()) return;
        m_cell += Markup::WithEntitiesDecoded(text);
        m_span = std::max(m_span, span);
    }

    wchar_t m_delimiter;
    CString m_cell;
    int m_span = 1;
    bool m_atLineStart;  // what comes before ends in a line feed, if anything
    std::wstring m_finished;
};

}  // namespace

void CKvtFormatCsv::OutputString(const std::wstring& text) {
    AddTitleBlock();
    if (m_file == nullptr) Platform::ReserveLarge(m_buffer, m_buffer.size() + text.size());

    DelimitedText csv(m_delimiter, IsAtLineStart());
    std::wstring tableName;  // of the table that comes next
    bool inTable = false;
    // A table starts and ends a line even without markers, so that the text around it does not
    // join its first or last cell.
    const auto enterOrLeaveTable = [&](bool isTable) {
        inTable = isTable;
        if (!IsDecorated()) {
            csv.AddLine({});
        } else {
            csv.AddLine(inTable ? std::wstring(kStartTable) + m_delimiter +
                                      csv.Field(std::exchange(tableName, {})) + L'\n'
                                : std::wstring(kEndTable));
        }
    };
    const auto add = [&](const Markup::ChunkView& chunk) {
        const bool isTable = (chunk.state & KvtState::kTable) != 0;
        if (chunk.state & KvtState::kTableSpec) {
            CFormattedString::TableSpec spec;
            if (CFormattedString::StringToTableSpec(std::wstring(chunk.text), spec)) {
                // The specification of the next table ends the one before, even right after it.
                if (inTable && !isTable) enterOrLeaveTable(false);
                tableName = spec.name;
                return;
            }
        } else if (inTable != isTable) {
            enterOrLeaveTable(isTable);
        }
        const int span = isTable ? CFormattedString::CellSpan(chunk.state) : 1;
        csv.Add(WithScriptsInEachCell(chunk.text, chunk.state), span);
        if (chunk.endsLine) csv.EndCell(L"\n");
    };

    Markup::LineReader reader(text, 0);
    for (std::vector<Markup::ChunkView> line; reader.Read(line);) {
        Markup::TidyTableSpec(std::span(line), /*removeText=*/false);
        std::ranges::for_each(line, add);
        if (csv.FinishedLength() >= kBlockLength) WriteCSV(csv.TakeFinished());
    }
    if (inTable) {
        enterOrLeaveTable(false);
    } else {
        csv.EndCell({});
    }
    WriteCSV(csv.TakeFinished());
}

void CKvtFormatCsv::AddTitleBlock() {
    if (!IsDecorated()) return;
    const CString now = CTime::GetCurrentTime().Format(L"%x %X");
    // Each line is one field, so that a title cannot run into the lines after it.
    const DelimitedText csv(m_delimiter);
    const auto field = [&](const CString& text) { return CString(csv.Field(text.str())); };
    // The block starts a line of its own, even after an earlier call whose text did not end its
    // line.
    if (!IsAtLineStart()) WriteCSV(L"\n");
    WriteCSV(Platform::FormatWide(
        L"%s\n\n%s\n%s\n%s\n\n%s\n%s\n\n%s\n", field(Title(1)), field(Title(3)), field(Title(4)),
        field(Title(5)), field(L"File " + Title(10)), field(L"Exported " + now),
        field(Title(6) + L" " + Title(7) + L" " + Title(8) + L" " + Title(9))));
}

bool CKvtFormatCsv::IsAtLineStart() const {
    if (m_file == nullptr) return m_buffer.empty() || m_buffer.back() == L'\n';
    return m_file != m_lastFile || m_lastFileEndsLine;
}

void CKvtFormatCsv::WriteCSV(const std::wstring& text) {
    if (m_file != nullptr) {
        m_file->WriteString(text);
        if (!text.empty()) {
            m_lastFile = m_file;
            m_lastFileEndsLine = text.back() == L'\n';
        }
    } else {
        m_buffer += text;
    }
}

}  // namespace Korva
