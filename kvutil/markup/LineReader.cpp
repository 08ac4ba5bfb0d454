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
    while (m_run || (m_run = m_scanner.Next())) {
        const std::wstring_view rest = m_run->text;
        const auto delimiter = std::ranges::find_if(rest, isDelimiter);
        if (delimiter == rest.end()) {
            const bool marksSpan = m_cutAtTabs && (m_run->state & KvtState::kSpanField);
            if (!rest.empty() || marksSpan) add(rest, 0);
            m_run.reset();
        } else {
            add({rest.begin(), delimiter}, *delimiter);
            m_run->text = {delimiter + 1, rest.end()};
            if (*delimiter == L'\n') break;
        }
    }
    return !line.empty();
}

}  // namespace Korva::Markup
