#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

#include "kvutil/Export.h"

/// An ordered set of integers from 0 to 0x7FFFFFFE, with look-up in constant time. It is a bitmap
/// in pages, and a page is allocated only when a member falls in it; erasing frees none. Any number
/// of threads may read a set that none is changing.
class KVUTIL_API CBitContainer {
public:
    /// What lies beyond the largest member, and before the smallest.
    static constexpr int kEnd = std::numeric_limits<int>::max();
    static constexpr int kReverseEnd = std::numeric_limits<int>::min();

    /// Holds a member, not an address, so it stays valid while the set changes.
    class _MyIterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using iterator_concept = std::forward_iterator_tag;
        using value_type = int;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = int;

        _MyIterator() = default;
        _MyIterator(const CBitContainer& set, int member) : m_set(&set), m_member(member) {}

        int operator*() const { return m_member; }
        bool operator==(const _MyIterator& other) const { return m_member == other.m_member; }

        _MyIterator& operator++() {
            m_member = m_set->getNext(m_member);
            return *this;
        }
        _MyIterator operator++(int) { return PostIncrement(*this); }

    protected:
        template <class Iterator>
        static Iterator PostIncrement(Iterator& iterator) {
            const Iterator before = iterator;
            ++iterator;
            return before;
        }

        const CBitContainer* m_set = nullptr;
        int m_member = kEnd;
    };

    class MyIterator : public _MyIterator {
    public:
        using _MyIterator::_MyIterator;

        MyIterator& operator++() { return static_cast<MyIterator&>(_MyIterator::operator++()); }
        MyIterator operator++(int) { return PostIncrement(*this); }
    };

    class MyConstIterator : public _MyIterator {
    public:
        using _MyIterator::_MyIterator;
        MyConstIterator() = default;
        MyConstIterator(const MyIterator& other) : _MyIterator(other) {}

        MyConstIterator& operator++() {
            return static_cast<MyConstIterator&>(_MyIterator::operator++());
        }
        MyConstIterator operator++(int) { return PostIncrement(*this); }
    };

    class MyReverseIterator : public _MyIterator {
    public:
        using _MyIterator::_MyIterator;

        MyReverseIterator& operator++() {
            m_member = m_set->getPrev(m_member);
            return *this;
        }
        MyReverseIterator operator++(int) { return PostIncrement(*this); }
    };

    CBitContainer() = default;
    /// Throws `std::invalid_argument` unless `pageBits` is a power of two and at least 64.
    explicit CBitContainer(int pageBits);
    CBitContainer(const CBitContainer& other);
    CBitContainer(CBitContainer&& other) noexcept { swap(other); }
    CBitContainer& operator=(CBitContainer other) noexcept;
    void swap(CBitContainer& other) noexcept;

    int size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    bool contains(int x) const;
    MyIterator find(int x) const { return {*this, contains(x) ? x : kEnd}; }
    bool isEnd(int x) const { return x == kEnd; }

    MyIterator begin() const { return {*this, m_min}; }
    MyIterator end() const { return {*this, kEnd}; }
    MyReverseIterator rbegin() const { return {*this, m_max}; }
    MyReverseIterator rend() const { return {*this, kReverseEnd}; }

    /// The smallest member above `x`, or `kEnd`.
    int getNext(int x) const;
    /// The largest member below `x`, or `kReverseEnd`.
    int getPrev(int x) const;

    /// Throws `std::out_of_range` for a number that cannot be a member. The set is unchanged when
    /// that or `std::bad_alloc` is thrown.
    void insert(int x);
    void insert(MyIterator /*hint*/, int x) { insert(x); }
    /// The members of any set from `first` up to, but without, `last`.
    void insert(MyIterator first, MyIterator last);

    /// Gives the next member above `x`; `kEnd` when there is none or `x` was not a member.
    int erase(int x);

private:
    using Word = std::uint64_t;
    using Page = std::unique_ptr<Word[]>;

    int PageMask() const { return (1 << m_pageShift) - 1; }
    std::size_t WordsInPage() const;
    /// The word that holds the bit of `x`, which must lie within `m_pages`; null without a page.
    Word* WordOf(int x) const;

    int m_pageShift = 10;  ///< a page holds two to this power bits
    std::vector<Page> m_pages;
    // In an empty set every number is below the one and above the other.
    int m_min = kEnd;
    int m_max = kReverseEnd;
    int m_count = 0;
};
