#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kvutil/Export.h"
#include "kvutil/markup/KvtNode.h"

namespace Korva::Markup {
struct InlineTag;
}

/// The HTML of one rendering, as the nodes write it.
class KVUTIL_API CKvtNodeVisitor {
public:
    /// Inline tags that are open at once in the HTML. Those opened within them write nothing.
    static constexpr std::size_t kDeepestInlineTags = 8;

    void Reserve(std::size_t length);
    void Write(std::wstring_view html);

    /// Writes text as text: a '<' that starts no tag of report text, and a '&' that starts no
    /// character reference, are escaped.
    void WriteText(std::wstring_view text);

    /// Write the HTML of an inline tag such as "b" or "red"; nothing for any other word, nothing
    /// below `kDeepestInlineTags` of them, and nothing where the tag is already in force: bold,
    /// italic or strike-out within itself, or a colour within the same colour. Calls nest as the
    /// elements do.
    void OpenTag(std::wstring_view word);
    void CloseTag(std::wstring_view word);

    /// Starts a new row of text, in which the open tags are opened again.
    void BreakLine();

    const std::wstring& Html() const& { return m_html; }
    std::wstring Html() && { return std::move(m_html); }

private:
    /// Whether the tag would change nothing where it stands.
    bool IsInForce(const Korva::Markup::InlineTag& tag) const;

    std::wstring m_html;
    std::vector<bool> m_opened;  ///< for each open inline tag, whether it wrote its HTML
    std::vector<const Korva::Markup::InlineTag*> m_written;  ///< those that did, outermost first
};

/// An HTML fragment in which each line of text is a row of a table of the class "kvt-text", and
/// each report table a table of the class "kvt-table". The host's style sheet supplies those, and
/// "kvt-backcolor", "kvt-align-left", "-center", "-right" and "-default", "kvt-b", "kvt-strike",
/// "kvt-red" and the other colours, and "page-break".
///
/// Each line break closes the inline tags that are open and opens them again in the next row. So
/// that this costs a bounded amount whatever the text, tags nest at most `kDeepestInlineTags` deep
/// in the HTML and a tag that is already in force is not opened again (see `OpenTag`): the HTML
/// stays within a fixed multiple of the text's length, and looks the same.
///
/// Text stays text: a '<' that starts no tag of report text is written "&lt;", and a '&' that
/// starts no character reference "&amp;", so that "d<L/250" or a member named "B1<img ...>" show
/// as they stand. Tags of report text that this renderer does not know, such as "<u>", pass as
/// they are, and so do entities. An apostrophe in a table's name is escaped.
KVUTIL_API std::wstring HtmlFromKvtTree(const CKvtTree& tree);

namespace Korva {

/// Parses report text as `ParseKvtString` does, with its exceptions, and renders the tree. It keeps
/// only a row at a time, and so is far cheaper for a long report than the two steps apart.
KVUTIL_API std::wstring KvtToHtml2(const std::wstring& text);

}  // namespace Korva
