#include "kvutil/markup/TreeHtml.h"

#include "kvutil/markup/private/TextPieces.h"
#include "kvutil/markup/private/TreeParser.h"
#include "kvutil/markup/private/TreeVocabulary.h"

using namespace Korva::Markup;

namespace {

constexpr std::wstring_view kOpenText = L"<table class='kvt-text'><tr><td>";
constexpr std::wstring_view kNextTextRow = L"</td></tr><tr><td>";
constexpr std::wstring_view kCloseText = L"</td></tr></table>";

/// The HTML of a report of tables is about this many times as long as its mark-up.
constexpr std::size_t kUsualGrowth = 4;

/// Null unless the word is an inline tag that shows in the HTML.
const InlineTag* FindVisibleTag(std::wstring_view word) {
    const InlineTag* tag = FindInlineTag(word);
    return tag != nullptr && !tag->openingHtml.empty() ? tag : nullptr;
}

void Walk(const CKvtNode& top, CKvtNodeVisitor& visitor) {
    struct Step {
        const CKvtNode* node;
        std::size_t nextChild;
    };
    top.PreOrderAccept(visitor);
    for (std::vector<Step> path{{&top, 0}}; !path.empty();) {
        auto& [node, nextChild] = path.back();
        if (nextChild < node->Children().size()) {
            const CKvtNode* child = node->Children()[nextChild++].get();
            child->PreOrderAccept(visitor);
            path.push_back({child, 0});
        } else {
            node->PostOrderAccept(visitor);
            path.pop_back();
        }
    }
}

std::wstring Render(const CKvtTree& tree, std::size_t expectedLength) {
    CKvtNodeVisitor visitor;
    visitor.Reserve(expectedLength);
    visitor.Write(kOpenText);
    if (tree.Root() != nullptr) Walk(*tree.Root(), visitor);
    visitor.Write(kCloseText);
    return std::move(visitor).Html();
}

}  // namespace

void CKvtNodeVisitor::OpenTag(std::wstring_view word) {
    if (const InlineTag* tag = FindVisibleTag(word)) {
        Write(tag->openingHtml);
        m_openTags.push_back({tag->openingHtml, tag->closingHtml});
    }
}

void CKvtNodeVisitor::CloseTag(std::wstring_view word) {
    if (const InlineTag* tag = FindVisibleTag(word)) {
        Write(tag->closingHtml);
        if (!m_openTags.empty()) m_openTags.pop_back();
    }
}

void CKvtNodeVisitor::BreakLine() {
    for (auto tag = m_openTags.rbegin(); tag != m_openTags.rend(); ++tag) {
        Write(tag->closingHtml);
    }
    Write(kNextTextRow);
    for (const OpenElement& tag : m_openTags) {
        Write(tag.openingHtml);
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
        visitor.Write(TakeUntil(rest, L"\n"));
        visitor.BreakLine();
    }
    visitor.Write(m_text.ends_with(L'\n') ? kNextTextRow : rest);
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

std::wstring HtmlFromKvtTree(const CKvtTree& tree) {
    return Render(tree, 0);
}

std::wstring Korva::KvtToHtml2(const std::wstring& text) {
    CKvtTree tree;
    ParseInto(*tree.Root(), text);
    return Render(tree, kUsualGrowth * text.size());
}
