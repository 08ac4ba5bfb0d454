#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "kvutil/Export.h"

// Report text as a tree. KvtParser.h builds one and TreeHtml.h renders it.

class CKvtNodeVisitor;

enum class Align : int { Left = 0, Center = 1, Right = 2, Default = 3 };

struct CTableSpec {
    std::vector<int> widths;
    std::vector<Align> alignments;
    std::wstring name;
};

/// A node owns its children. A tree may be of any depth: nothing that walks or frees it recurses.
///
/// Nodes, those of a host's own classes too, are made by the class's own `new`, which keeps the
/// nodes of a tree together in memory. Make and delete them with `new`, `std::make_unique` and
/// `delete` as any object, but do not free them otherwise.
class KVUTIL_API CKvtNode {
public:
    using Nodes = std::vector<std::unique_ptr<CKvtNode>>;

    static void* operator new(std::size_t bytes);
    static void operator delete(void* node, std::size_t bytes) noexcept;
    static void* operator new(std::size_t bytes, std::align_val_t alignment) {
        return ::operator new(bytes, alignment);
    }
    static void operator delete(void* node, std::size_t, std::align_val_t alignment) noexcept {
        ::operator delete(node, alignment);
    }
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void*, void*) noexcept {}

    explicit CKvtNode(CKvtNode* parent = nullptr) : m_parent(parent) {}
    CKvtNode(CKvtNode&& other) noexcept;
    virtual ~CKvtNode();

    /// Write what stands before and after the children.
    virtual void PreOrderAccept(CKvtNodeVisitor& visitor) const = 0;
    virtual void PostOrderAccept(CKvtNodeVisitor& visitor) const = 0;

    /// Null for a root and for a node that has not been appended.
    CKvtNode* Parent() const { return m_parent; }
    const Nodes& Children() const { return m_children; }

    /// Makes `child`, which must not be null, the last child, and gives it back.
    CKvtNode& Append(std::unique_ptr<CKvtNode> child);

    /// Appends `wrapper` and moves into it the children from index `first` on.
    CKvtNode& WrapChildren(std::size_t first, std::unique_ptr<CKvtNode> wrapper);

    /// Frees the children and all below them.
    void RemoveChildren();

private:
    CKvtNode* m_parent;
    Nodes m_children;
};

class KVUTIL_API CRootKvtNode : public CKvtNode {
public:
    CRootKvtNode() = default;

    void PreOrderAccept(CKvtNodeVisitor& visitor) const override;
    void PostOrderAccept(CKvtNodeVisitor& visitor) const override;
};

/// A tag and what it encloses. "<span=3>" has the name "span" and the value "3".
class KVUTIL_API CElementKvtNode : public CKvtNode {
public:
    CElementKvtNode(std::wstring name, std::wstring value)
        : m_name(std::move(name)), m_value(std::move(value)) {}

    const std::wstring& Name() const { return m_name; }
    const std::wstring& Value() const { return m_value; }

    void PreOrderAccept(CKvtNodeVisitor& visitor) const override;
    void PostOrderAccept(CKvtNodeVisitor& visitor) const override;

private:
    std::wstring m_name;
    std::wstring m_value;
};

/// Holds a header and a body, which hold rows, which hold cells.
class KVUTIL_API CTableKvtNode : public CKvtNode {
public:
    CTableKvtNode() = default;
    explicit CTableKvtNode(const CTableSpec& spec) : m_spec(spec) {}

    const CTableSpec& TableSpec() const { return m_spec; }

    void PreOrderAccept(CKvtNodeVisitor& visitor) const override;
    void PostOrderAccept(CKvtNodeVisitor& visitor) const override;

private:
    CTableSpec m_spec;
};

class KVUTIL_API CTableHeaderKvtNode : public CKvtNode {
public:
    CTableHeaderKvtNode() = default;

    void PreOrderAccept(CKvtNodeVisitor& visitor) const override;
    void PostOrderAccept(CKvtNodeVisitor& visitor) const override;
};

class KVUTIL_API CTableBodyKvtNode : public CKvtNode {
public:
    CTableBodyKvtNode() = default;

    void PreOrderAccept(CKvtNodeVisitor& visitor) const override;
    void PostOrderAccept(CKvtNodeVisitor& visitor) const override;
};

class KVUTIL_API CTableRowKvtNode : public CKvtNode {
public:
    CTableRowKvtNode() = default;
    explicit CTableRowKvtNode(bool backColour) : m_backColour(backColour) {}

    bool IsBackColor() const { return m_backColour; }

    void PreOrderAccept(CKvtNodeVisitor& visitor) const override;
    void PostOrderAccept(CKvtNodeVisitor& visitor) const override;

private:
    bool m_backColour = false;
};

/// A table cell.
class KVUTIL_API CTableDataKvtNode : public CKvtNode {
public:
    CTableDataKvtNode() = default;
    explicit CTableDataKvtNode(Align align, int span = 1) : m_align(align), m_span(span) {}

    Align TextAlignment() const { return m_align; }
    void SetTextAlignment(Align align) { m_align = align; }
    int ColumnSpan() const { return m_span; }
    void SetColumnSpan(int span) { m_span = span; }

    /// Throws `std::out_of_range` if the alignment is none of the four.
    void PreOrderAccept(CKvtNodeVisitor& visitor) const override;
    void PostOrderAccept(CKvtNodeVisitor& visitor) const override;

private:
    Align m_align = Align::Default;
    int m_span = 1;
};

class KVUTIL_API CTextKvtNode : public CKvtNode {
public:
    explicit CTextKvtNode(std::wstring text) : m_text(std::move(text)) {}

    const std::wstring& Value() const { return m_text; }

    void PreOrderAccept(CKvtNodeVisitor& visitor) const override;
    void PostOrderAccept(CKvtNodeVisitor& visitor) const override;

private:
    std::wstring m_text;
};

class KVUTIL_API CPageBreakKvtNode : public CKvtNode {
public:
    CPageBreakKvtNode() = default;

    void PreOrderAccept(CKvtNodeVisitor& visitor) const override;
    void PostOrderAccept(CKvtNodeVisitor& visitor) const override;
};

/// Owns a tree. It can be moved, but not copied.
class KVUTIL_API CKvtTree {
public:
    CKvtTree() : m_root(std::make_unique<CRootKvtNode>()) {}

    /// Null once the tree has been moved from.
    CKvtNode* Root() { return m_root.get(); }
    const CKvtNode* Root() const { return m_root.get(); }

private:
    std::unique_ptr<CKvtNode> m_root;
};
