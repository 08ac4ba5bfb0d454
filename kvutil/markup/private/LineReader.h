#pragma once

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kvutil/markup/FormattedString.h"
#include "kvutil/markup/private/TagScanner.h"

namespace Korva::Markup {

/// A chunk whose text is still part of the report.
struct ChunkView {
    std::wstring_view text;
    int state = 0;
    int htmlState = 0;
    bool endsLine = false;
    bool afterTab = false;
};

/// Cuts report text into chunks a line at a time, so that a reader need not hold them all. It keeps
/// a view of the source, and leaves entities alone.
class LineReader {
public:
    /// `flags` are those of `CFormattedString`.
    LineReader(std::wstring_view source, int flags, bool cutAtTabs = false)
        : m_scanner(source, flags), m_cutAtTabs(cutAtTabs) {}

    /// Replaces `line` by the chunks of the next line. False, with none, at the end.
    bool Read(std::vector<ChunkView>& line);

private:
    TagScanner m_scanner;
    std::optional<TextRun> m_run;  // what is left of it
    bool m_wholeRun = false;       // nothing of it has been taken yet
    bool m_cutAtTabs;
    bool m_afterTab = false;
};

/// Takes the line break from a line that holds nothing but a table specification, and with
/// `removeText` empties the specification's chunk too.
template <class Chunk>
void TidyTableSpec(std::span<Chunk> line, bool removeText) {
    const auto spec = std::ranges::find_if(line, [](const Chunk& chunk) {
        CFormattedString::TableSpec ignored;
        return (chunk.state & KvtState::kTableSpec) &&
               CFormattedString::StringToTableSpec(std::wstring(chunk.text), ignored);
    });
    if (spec == line.end()) return;
    if (removeText) *spec = {};

    Chunk& last = line.back();
    if (line.size() == 2 && spec == line.begin() && last.text.empty() && last.state == 0) last = {};
}

}  // namespace Korva::Markup
