#include "kvutil/markup/KvtNode.h"

#include "kvutil/markup/private/NodePool.h"

void* CKvtNode::operator new(std::size_t bytes) {
    return Korva::Markup::AllocateNode(bytes);
}

void CKvtNode::operator delete(void* node, std::size_t bytes) noexcept {
    Korva::Markup::FreeNode(node, bytes);
}

CKvtNode::CKvtNode(CKvtNode&& other) noexcept
    : m_parent(other.m_parent), m_children(std::move(other.m_children)) {
    for (const auto& child : m_children) {
        child->m_parent = this;
    }
}

CKvtNode::~CKvtNode() {
    RemoveChildren();
}

void CKvtNode::RemoveChildren() {
    // Frees leaves only, so that no destructor has children of its own to free.
    for (CKvtNode* node = this; !m_children.empty();) {
        if (node->m_children.empty()) {
            node = node->m_parent;
            node->m_children.pop_back();
        } else {
            node = node->m_children.back().get();
        }
    }
}

CKvtNode& CKvtNode::Append(std::unique_ptr<CKvtNode> child) {
    child->m_parent = this;
    return *m_children.emplace_back(std::move(child));
}

CKvtNode& CKvtNode::WrapChildren(std::size_t first, std::unique_ptr<CKvtNode> wrapper) {
    if (first < m_children.size()) {
        // With the room made first, no failure can leave a gap among the children.
        wrapper->m_children.reserve(wrapper->m_children.size() + m_children.size() - first);
        for (std::size_t i = first; i < m_children.size(); ++i) {
            wrapper->Append(std::move(m_children[i]));
        }
        m_children.resize(first);
    }
    return Append(std::move(wrapper));
}
