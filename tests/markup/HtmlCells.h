#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Korva::Testing {

/// The rows of the first HTML table that starts with `opener`, as a reader sees them: the text of
/// each cell, tags dropped, the references &lt; &gt; &amp; &quot; and &#39; decoded and the
/// blanks at either end taken off, followed by "<-" for each further column that its colspan
/// covers. Cells outside rows are not read.
inline std::vector<std::vector<std::wstring>> TableCells(std::wstring_view html,
                                                         std::wstring_view opener) {
    constexpr std::pair<std::wstring_view, wchar_t> kReferences[] = {
        {L"&lt;", L'<'}, {L"&gt;", L'>'}, {L"&amp;", L'&'}, {L"&quot;", L'"'}, {L"&#39;", L'\''}};
    std::vector<std::vector<std::wstring>> rows;
    std::size_t at = html.find(opener);
    if (at == html.npos) return rows;
    at += opener.size();
    std::wstring* cell = nullptr;
    int span = 1;
    while (at < html.size()) {
        if (html[at] == L'<') {
            const std::size_t end = html.find(L'>', at);
            const std::wstring_view tag = html.substr(at, end + 1 - at);
            at = end + 1;
            if (tag == L"</table>") break;
            if (tag.starts_with(L"<tr")) rows.emplace_back();
            if (tag.starts_with(L"<td") && !rows.empty()) {
                const std::size_t colspan = tag.find(L"colspan=");
                span = colspan == tag.npos ? 1 : std::stoi(std::wstring(tag.substr(colspan + 9)));
                cell = &rows.back().emplace_back();
            }
            if (tag == L"</td>" && cell != nullptr) {
                cell->erase(0, cell->find_first_not_of(L' '));
                cell->erase(cell->find_last_not_of(L' ') + 1);
                for (int i = 1; i < span; ++i) {
                    rows.back().push_back(L"<-");
                }
                cell = nullptr;
            }
            continue;
        }
        bool decoded = false;
        for (const auto& [reference, character] : kReferences) {
            if (html.substr(at).starts_with(reference)) {
                if (cell != nullptr) *cell += character;
                at += reference.size();
                decoded = true;
                break;
            }
        }
        if (!decoded) {
            if (cell != nullptr) *cell += html[at];
            ++at;
        }
    }
    return rows;
}

}  // namespace Korva::Testing
