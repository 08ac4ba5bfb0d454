#include "kvutil/markup/KvtFormatCsv.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "kvutil/markup/FormattedString.h"
#include "kvutil/markup/private/LineReader.h"
#include "kvutil/platform/Characters.h"
#include "kvutil/platform/Time.h"
#include "kvutil/platform/private/LargeBuffer.h"

namespace Korva {
namespace {

/// Output is handed on in pieces of about this many characters.
constexpr std::size_t kBlockLength = 1 << 14;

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

/// Gathers each cell whole, from however many chunks, before it decides whether to quote it.
class DelimitedText {
public:
    explicit DelimitedText(wchar_t delimiter) : m_delimiter(delimiter) {}

    /// A TAB in `text` ends a cell.
    void Add(std::wstring_view text) {
        for (const wchar_t c : text) {
            if (c == L'\t') {
                EndCell({&m_delimiter, 1});
            } else {
                m_cell += c;
            }
        }
    }

    /// Writes the cell, and then `following` as it stands.
    void EndCell(std::wstring_view following) {
        const auto isSpecial = [this](wchar_t c) { return c == L'"' || c == m_delimiter; };
        if (m_delimiter != L'\t' && std::ranges::any_of(m_cell, isSpecial)) {
            m_cell.Replace(L"\"", L"\"\"");
            m_cell = L'"' + m_cell + L'"';
        }
        m_finished.append(m_cell.str()).append(following);
        m_cell.Empty();
    }

    std::size_t FinishedLength() const { return m_finished.size(); }
    std::wstring TakeFinished() { return std::exchange(m_finished, {}); }

private:
    wchar_t m_delimiter;
    CString m_cell;
    std::wstring m_finished;
};

}  // namespace

void CKvtFormatCsv::OutputString(const std::wstring& text) {
    AddTitleBlock();
    if (m_file == nullptr) Platform::ReserveLarge(m_buffer, m_buffer.size() + text.size());

    DelimitedText csv(m_delimiter);
    std::wstring tableName;
    bool inTable = false;
    const auto add = [&](const Markup::ChunkView& chunk) {
        if (chunk.state & KvtState::kTableSpec) {
            CFormattedString::TableSpec spec;
            if (CFormattedString::StringToTableSpec(std::wstring(chunk.text), spec)) {
                tableName = spec.name;
                return;
            }
        } else if (IsDecorated() && inTable != ((chunk.state & KvtState::kTable) != 0)) {
            inTable = !inTable;
            csv.EndCell(inTable ? L"START_TABLE " + tableName + L'\n' : kEndTable);
        }
        csv.Add(WithScripts(std::wstring(chunk.text), chunk.state));
        if (chunk.endsLine) csv.EndCell(L"\n");
    };

    Markup::LineReader reader(text, 0);
    for (std::vector<Markup::ChunkView> line; reader.Read(line);) {
        Markup::TidyTableSpec(std::span(line), /*removeText=*/false);
        std::ranges::for_each(line, add);
        if (csv.FinishedLength() >= kBlockLength) WriteCSV(csv.TakeFinished());
    }
    csv.EndCell(inTable ? kEndTable : L"");
    WriteCSV(csv.TakeFinished());
}

void CKvtFormatCsv::AddTitleBlock() {
    if (!IsDecorated()) return;
    const CString now = CTime::GetCurrentTime().Format(L"%x %X");
    WriteCSV(Platform::FormatWide(L"%s\n\n%s\n%s\n%s\n\nFile %s\nExported %s\n\n%s %s %s %s\n",
                                  Title(1), Title(3), Title(4), Title(5), Title(10), now, Title(6),
                                  Title(7), Title(8), Title(9)));
}

void CKvtFormatCsv::WriteCSV(const std::wstring& text) {
    if (m_file != nullptr) {
        m_file->WriteString(text);
    } else {
        m_buffer += text;
    }
}

}  // namespace Korva
