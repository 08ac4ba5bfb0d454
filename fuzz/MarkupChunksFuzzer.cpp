// Scans, lays out and renders any text as a report. The layout must lose nothing but white space,
// and a CSV reader must find the same cells whatever the delimiter.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kvutil/markup/ChunkHtml.h"
#include "kvutil/markup/FormattedString.h"
#include "kvutil/markup/KvtFormatCsv.h"
#include "kvutil/platform/Unicode.h"

namespace {

using namespace Korva;

void Require(bool condition) {
    if (!condition) std::abort();
}

/// The visible characters of the text, sorted, since wrapping interleaves the cells of a row.
std::wstring Characters(const std::wstring& text, bool layOut, int flags) {
    CFormattedString chunks(layOut);
    chunks.SetFormattedString(text, flags);
    int previous = -1;
    for (int line = 0; line < chunks.NumLines(); previous = chunks.LineEndChunkIndex(line++)) {
        Require(chunks.LineEndChunkIndex(line) > previous);
    }
    Require(previous == chunks.NumChunks() - 1);

    std::wstring characters;
    chunks.Unformatted(characters);
    std::erase_if(characters, [](wchar_t c) { return c == L' ' || c == L'\t'; });
    std::sort(characters.begin(), characters.end());
    return characters;
}

std::wstring Csv(const std::wstring& text, wchar_t delimiter) {
    CKvtFormatCsv csv(delimiter);
    csv.OutputString(text);
    return csv.Buffer();
}

/// Reads delimited text, and gives its fields with TABs between them.
std::wstring Fields(const std::wstring& csv, wchar_t delimiter) {
    std::wstring fields;
    bool quoted = false;
    for (std::size_t i = 0; i < csv.size(); ++i) {
        if (csv[i] != L'"') {
            fields += csv[i] == delimiter && !quoted ? L'\t' : csv[i];
        } else if (quoted && csv[i + 1] == L'"') {
            fields += csv[i++];
        } else {
            quoted = !quoted;
        }
    }
    return fields;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::wstring text = Platform::FromUtf8({reinterpret_cast<const char*>(data), size});

    const int flags = static_cast<int>(size % 4);
    const bool sameCharacters = Characters(text, true, flags) == Characters(text, false, flags);
    Require(sameCharacters || text.find(L"<tablespec") != text.npos);  // which the layout removes

    KvtToHtml(text);
    Require(Fields(Csv(text, L';'), L';') == Fields(Csv(text, L'\t'), L'\t'));
    return 0;
}
