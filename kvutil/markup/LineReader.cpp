#include "kvutil/markup/private/LineReader.h"

#include <utility>

namespace Korva::Markup {

bool LineReader::Read(std::vector<ChunkView>& line) {
    const auto isDelimiter = [this](wchar_t c) {
        return c == L'\n' || (m_cutAtTabs && c == L'\t');
    };
    const auto add = [&](std::wstring_view text, wchar_t delimiter) {
        line.push_back({text, m_run->state, m_run->htmlState, delimiter == L'\n',
                        std::exchange(m_afterTab, delimiter == L'\t')});
    };

    line.clear();
    while (m_run || (m_wholeRun = (m_run = m_scanner.Next()).has_value())) {
        const std::wstring_view rest = m_run->text;
        const auto delimiter = std::ranges::find_if(rest, isDelimiter);
        if (delimiter == rest.end()) {
            // An empty run with span bits is all that is left of a spanning cell without text. Cut
            // at TABs, a cell's last piece is kept too, for its span.
            const bool marksSpan =
                (m_cutAtTabs || m_wholeRun) && (m_run->state & KvtState::kSpanField);
            if (!rest.empty() || marksSpan) add(rest, 0);
            m_run.reset();
        } else {
            add({rest.begin(), delimiter}, *delimiter);
            m_run->text = {delimiter + 1, rest.end()};
            m_wholeRun = false;
            if (*delimiter == L'\n') break;
        }
    }
    return !line.empty();
}

}  // namespace Korva::Markup
