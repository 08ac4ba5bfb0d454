#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kvutil/Export.h"
#include "kvutil/markup/KvtNode.h"

/// The HTML of one rendering, as the nodes write it.
class KVUTIL_API CKvtNodeVisitor {
public:
    void Reserve(std::size_t length);
    void Write(std::wstring_view html);

    /// Write the HTML of an inline tag such as "b" or "red"; nothing for any other word.
    void OpenTag(std::wstring_view word);
    void CloseTag(std::wstring_view word);

    /// Starts a new row of text, in which the open tags are opened again.
    void BreakLine();

    const std::wstring& Html() const& { return m_html; }
    std::wstring Html() && { return std::move(m_html); }

private:
    struct OpenElement {
        std::wstring_view openingHtml;
        std::wstring_view closingHtml;
    };

    std::wstring m_html;
    std::vector<OpenElement> m_openTags;
};

/// An HTML fragment in which each line of text is a row of a table of the class "kvt-text", and
/// each report table a table of the class "kvt-table". The host's style sheet supplies those, and
/// "kvt-backcolor", "kvt-align-left", "-center", "-right" and "-default", "kvt-b", "kvt-strike",
/// "kvt-red" and the other colours, and "page-break".
///
/// Text is NOT escaped, so that hosts can pass HTML through: escape whatever comes from outside
/// before putting it in a report. Only an apostrophe in a table's name is escaped.
KVUTIL_API std::wstring HtmlFromKvtTree(const CKvtTree& tree);

namespace Korva {

/// Parses report text as `ParseKvtString` does, with its exceptions, and renders the tree. It keeps
/// only a row at a time, and so is far cheaper for a long report than the two steps apart.
KVUTIL_API std::wstring KvtToHtml2(const std::wstring& text);

}  // namespace Korva
