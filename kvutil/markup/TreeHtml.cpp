#include "kvutil/markup/TreeHtml.h"

#include <algorithm>

#include "kvutil/markup/private/Entities.h"
#include "kvutil/markup/private/TextPieces.h"
#include "kvutil/markup/private/TreeParser.h"
#include "kvutil/markup/private/TreeVocabulary.h"
#include "kvutil/platform/private/LargeBuffer.h"

using namespace Korva::Markup;

namespace {

constexpr std::wstring_view kOpenText = L"<table class='kvt-text'><tr><td>";
constexpr std::wstring_view kNextTextRow = L"</td></tr><tr><td>";
constexpr std::wstring_view kCloseText = L"</td></tr></table>";

/// Null unless the word is an inline tag that shows in the HTML.
const InlineTag* FindVisibleTag(std::wstring_view word) {
    const InlineTag* tag = FindInlineTag(word);
    return tag != nullptr && !tag->openingHtml.empty() ? tag : nullptr;
}

/// Writes the HTML of a tree, which may still be growing.
class Renderer {
public:
    Renderer(const CKvtTree& tree, std::size_t expectedLength) {
        m_visitor.Reserve(expectedLength);
        m_visitor.Write(kOpenText);
        if (tree.Root() != nullptr) Enter(*tree.Root());
    }

    /// Writes everything up to the last child of `open`, and frees the children of that node.
    void Consume(CKvtNode& open) {
        WalkToEndOf(&open);
        open.RemoveChildren();
        m_path.back().nextChild = 0;
    }

    std::wstring Finish() && {
        WalkToEndOf(nullptr);
        m_visitor.Write(kCloseText);
        return std::move(m_visitor).Html();
    }

private:
    struct Step {
        const CKvtNode* node;
        std::size_t nextChild;
    };

    void Enter(const CKvtNode& node) {
        node.PreOrderAccept(m_visitor);
        m_path.push_back({&node, 0});
    }

    void WalkToEndOf(const CKvtNode* open) {
        while (!m_path.empty()) {
            auto& [node, nextChild] = m_path.back();
            if (nextChild < node->Children().size()) {
                Enter(*node->Children()[nextChild++]);
            } else if (node == open) {
                return;
            } else {
                node->PostOrderAccept(m_visitor);
                m_path.pop_back();
            }
        }
    }

    CKvtNodeVisitor m_visitor;
    std::vector<Step> m_path;
};

}  // namespace

void CKvtNodeVisitor::Reserve(std::size_t length) {
    Korva::Platform::ReserveLarge(m_html, length);
}

void CKvtNodeVisitor::Write(std::wstring_view html) {
    if (html.size() > m_html.capacity() - m_html.size()) Reserve(2 * m_html.size() + html.size());
    m_html += html;
}

bool CKvtNodeVisitor::IsInForce(const InlineTag& tag) const {
    switch (tag.nesting) {
        case Nesting::Settled:
            return std::ranges::find(m_written, &tag) != m_written.end();
        case Nesting::Colour: {
            const auto isColour = [](const InlineTag* open) {
                return open->nesting == Nesting::Colour;
            };
            const auto innermost =
                std::ranges::find_if(m_written.rbegin(), m_written.rend(), isColour);
            return innermost != m_written.rend() && *innermost == &tag;
        }
        case Nesting::Compounds:
            return false;
    }
    return false;
}

void CKvtNodeVisitor::OpenTag(std::wstring_view word) {
    const InlineTag* tag = FindVisibleTag(word);
    if (tag == nullptr) return;
    const bool writes = m_written.size() < kDeepestInlineTags && !IsInForce(*tag);
    m_opened.push_back(writes);
    if (!writes) return;
    Write(tag->openingHtml);
    m_written.push_back(tag);
}

void CKvtNodeVisitor::CloseTag(std::wstring_view word) {
    if (FindVisibleTag(word) == nullptr || m_opened.empty()) return;
    if (m_opened.back()) {
        Write(m_written.back()->closingHtml);
        m_written.pop_back();
    }
    m_opened.pop_back();
}

void CKvtNodeVisitor::WriteText(std::wstring_view text) {
    if (2 * text.size() > m_html.capacity() - m_html.size()) {
        Reserve(2 * (m_html.size() + text.size()));
    }
    AppendHtmlText(m_html, text);
}

void CKvtNodeVisitor::BreakLine() {
    for (auto tag = m_written.rbegin(); tag != m_written.rend(); ++tag) {
        Write((*tag)->closingHtml);
    }
    Write(kNextTextRow);
    for (const InlineTag* tag : m_written) {
        Write(tag->openingHtml);
    }
}

void CRootKvtNode::PreOrderAccept(CKvtNodeVisitor&) const {}

void CRootKvtNode::PostOrderAccept(CKvtNodeVisitor&) const {}

void CElementKvtNode::PreOrderAccept(CKvtNodeVisitor& visitor) const {
    visitor.OpenTag(m_name);
}

void CElementKvtNode::PostOrderAccept(CKvtNodeVisitor& visitor) const {
    visitor.CloseTag(m_name);
}

void CTextKvtNode::PreOrderAccept(CKvtNodeVisitor& visitor) const {
    std::wstring_view rest = m_text;
    while (Contains(rest, L"\n")) {
        visitor.WriteText(TakeUntil(rest, L"\n"));
        visitor.BreakLine();
    }
    if (m_text.ends_with(L'\n')) {
        visitor.Write(kNextTextRow);
    } else {
        visitor.WriteText(rest);
    }
}

void CTextKvtNode::PostOrderAccept(CKvtNodeVisitor&) const {}

void CPageBreakKvtNode::PreOrderAccept(CKvtNodeVisitor& visitor) const {
    visitor.Write(kCloseText);
    visitor.Write(L"<div class='page-break'>");
}

void CPageBreakKvtNode::PostOrderAccept(CKvtNodeVisitor& visitor) const {
    visitor.Write(L"</div>");
    visitor.Write(kOpenText);
}

void CTableKvtNode::PreOrderAccept(CKvtNodeVisitor& visitor) const {
    visitor.Write(kCloseText);
    visitor.Write(L"<table class='kvt-table'");
    if (!m_spec.name.empty()) visitor.Write(L" name=" + QuotedAttribute(m_spec.name, L'\''));
    visitor.Write(L">");
}

void CTableKvtNode::PostOrderAccept(CKvtNodeVisitor& visitor) const {
    visitor.Write(L"</table>");
    visitor.Write(kOpenText);
}

void CTableHeaderKvtNode::PreOrderAccept(CKvtNodeVisitor& visitor) const {
    visitor.Write(L"<thead>");
}

void CTableHeaderKvtNode::PostOrderAccept(CKvtNodeVisitor& visitor) const {
    visitor.Write(L"</thead>");
}

void CTableBodyKvtNode::PreOrderAccept(CKvtNodeVisitor& visitor) const {
    visitor.Write(L"<tbody>");
}

void CTableBodyKvtNode::PostOrderAccept(CKvtNodeVisitor& visitor) const {
    visitor.Write(L"</tbody>");
}

void CTableRowKvtNode::PreOrderAccept(CKvtNodeVisitor& visitor) const {
    visitor.Write(m_backColour ? L"<tr class='kvt-backcolor'>" : L"<tr>");
}

void CTableRowKvtNode::PostOrderAccept(CKvtNodeVisitor& visitor) const {
    visitor.Write(L"</tr>");
}

void CTableDataKvtNode::PreOrderAccept(CKvtNodeVisitor& visitor) const {
    visitor.Write(L"<td class='kvt-align-");
    visitor.Write(AlignName(m_align));
    if (m_span > 1) visitor.Write(L"' colspan='" + std::to_wstring(m_span));
    visitor.Write(L"'>");
}

void CTableDataKvtNode::PostOrderAccept(CKvtNodeVisitor& visitor) const {
    visitor.Write(L"</td>");
}

namespace {

/// A generous guess at the length of a tree's HTML, so that the HTML of a large tree need not be
/// copied as it grows.
std::size_t RoomForHtml(const CKvtTree& tree) {
    constexpr std::size_t kTagsPerNode = 40;
    std::size_t room = 0;
    std::vector<const CKvtNode*> pending;
    if (tree.Root() != nullptr) pending.push_back(tree.Root());
    while (!pending.empty()) {
        const CKvtNode* node = pending.back();
        pending.pop_back();
        room += kTagsPerNode;
        if (const auto* text = dynamic_cast<const CTextKvtNode*>(node))
            room += text->Value().size();
        for (const auto& child : node->Children()) {
            pending.push_back(child.get());
        }
    }
    return room;
}

}  // namespace

std::wstring HtmlFromKvtTree(const CKvtTree& tree) {
    return Renderer(tree, RoomForHtml(tree)).Finish();
}

std::wstring Korva::KvtToHtml2(const std::wstring& text) {
    // A tree takes many times the memory of its text, so its nodes are freed once they are written.
    CKvtTree tree;
    Renderer renderer(tree, RoomForHtml(text));
    ParseInto(*tree.Root(), text, [&](CKvtNode& open) { renderer.Consume(open); });
    return std::move(renderer).Finish();
}
