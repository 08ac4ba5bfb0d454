#include "kvutil/markup/FormattedString.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "kvutil/markup/private/Entities.h"
#include "kvutil/markup/private/LineReader.h"
#include "kvutil/markup/private/Vocabulary.h"
#include "kvutil/platform/private/LargeBuffer.h"

namespace Korva {
namespace {

using ChunkData = CFormattedString::ChunkData;

constexpr int kUpToTheLast = -1;

bool LookAlike(const ChunkData& a, const ChunkData& b) {
    const auto fields = [](const ChunkData& chunk) {
        return std::tie(chunk.text, chunk.state, chunk.padRight, chunk.padLeft, chunk.endsLine,
                        chunk.afterTab);
    };
    return fields(a) == fields(b);
}

bool HasHeadingTag(std::wstring_view line, std::wstring_view opener) {
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (Markup::LeadingHeadingLevel(line.substr(at), opener) != 0) return true;
    }
    return false;
}

}  // namespace

CFormattedString::CFormattedString(bool convTabsToSpaces, int reserveChunks)
    : m_convTabsToSpaces(convTabsToSpaces) {
    m_chunks.reserve(static_cast<std::size_t>(reserveChunks));
}

bool CFormattedString::operator==(const CFormattedString& other) const {
    return m_convTabsToSpaces == other.m_convTabsToSpaces && m_lineEnds == other.m_lineEnds &&
           std::ranges::equal(m_chunks, other.m_chunks, LookAlike);
}

CFormattedString& CFormattedString::operator+=(const CFormattedString& other) {
    // By index, since `other` may be this object.
    const int offset = NumChunks();
    for (int i = 0, count = other.NumChunks(); i < count; ++i) {
        m_chunks.push_back(other.m_chunks[i]);
    }
    for (int line = 0, count = other.NumLines(); line < count; ++line) {
        m_lineEnds.push_back(other.m_lineEnds[line] + offset);
    }
    return *this;
}

CFormattedString CFormattedString::operator+(const CFormattedString& other) const {
    CFormattedString sum = *this;
    sum += other;
    return sum;
}

void CFormattedString::SetFormattedString(const std::wstring& text, int flags) {
    if ((flags & kKeepEntities) || text.find(L'&') == text.npos) {
        CutIntoChunks(text, flags);
    } else {
        CutIntoChunks(Markup::WithEntitiesReplaced(text), flags);
    }
    FlagLineEnds();
    if (m_convTabsToSpaces) Align();
    TidyTableSpecChunks(m_convTabsToSpaces);
}

void CFormattedString::Clear() {
    m_chunks.clear();
    m_lineEnds.clear();
}

void CFormattedString::Unformatted(std::wstring& out) const {
    out.clear();
    for (const ChunkData& chunk : m_chunks) {
        out += chunk.text;
    }
}

void CFormattedString::ApplyTagToAll(int bits, int first, int end) {
    if (end == kUpToTheLast) end = NumChunks();
    for (int i = first; i < end; ++i) {
        m_chunks[i].state |= bits;
    }
}

void CFormattedString::RemoveTagFromAll(int bits, int first, int end) {
    if (end == kUpToTheLast) end = NumChunks();
    for (int i = first; i < end; ++i) {
        m_chunks[i].state &= ~bits;
    }
}

void CFormattedString::InsertReturnsAtHeaders(std::wstring& text) {
    std::wstring spaced;
    bool isSetOff = true;  // by the start of the text, or by the line after another heading
    for (std::wstring_view rest = text; !rest.empty();) {
        const std::wstring_view line = rest.substr(0, std::min(rest.find(L'\n'), rest.size()) + 1);
        rest.remove_prefix(line.size());

        if (!isSetOff && HasHeadingTag(line, L"<h")) spaced += L'\n';
        spaced += line;
        isSetOff = HasHeadingTag(line, L"</h");
        if (isSetOff) spaced += L'\n';
    }
    text = std::move(spaced);
}

void CFormattedString::CutIntoChunks(std::wstring_view text, int flags) {
    // The old chunks go last, because `text` may be one of them.
    std::vector<ChunkData> chunks;
    const auto mayEndChunk = [](wchar_t c) { return c == L'<' || c == L'\t' || c == L'\n'; };
    Platform::ReserveLarge(
        chunks,
        std::max<std::size_t>(m_chunks.capacity(), std::ranges::count_if(text, mayEndChunk) + 1));
    Markup::LineReader reader(text, flags, m_convTabsToSpaces);
    for (std::vector<Markup::ChunkView> line; reader.Read(line);) {
        for (const Markup::ChunkView& chunk : line) {
            chunks.push_back({.text = std::wstring(chunk.text),
                              .state = chunk.state,
                              .htmlState = chunk.htmlState,
                              .endsLine = chunk.endsLine,
                              .afterTab = chunk.afterTab});
        }
    }
    m_chunks = std::move(chunks);
}

void CFormattedString::FlagLineEnds() {
    m_lineEnds.clear();
    for (int i = 0; i < NumChunks(); ++i) {
        if (m_chunks[i].endsLine || i == NumChunks() - 1) m_lineEnds.push_back(i);
    }
}

void CFormattedString::TidyTableSpecChunks(bool removeText) {
    for (int line = 0, first = 0, end = 0; Line(line, first, end); ++line) {
        Markup::TidyTableSpec(std::span(m_chunks).subspan(first, end - first), removeText);
    }
}

bool CFormattedString::Line(int line, int& first, int& end) const {
    if (line >= NumLines()) return false;
    first = line == 0 ? 0 : m_lineEnds[line - 1] + 1;
    end = m_lineEnds[line] + 1;
    return true;
}

}  // namespace Korva
