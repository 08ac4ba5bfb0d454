/*
 * Stores a set of numbers as single bits in pages that are allocated on demand, and keeps the
 * smallest member, the largest and the count beside them. Look-ups and scans test these bounds
 * first, which also keeps WordOf inside m_pages. The scans in getNext and getPrev step over empty
 * words and absent pages; the iterators and erase build on them.
 */
#include "kvutil/text/BitContainer.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <utility>

namespace {

constexpr int kWordBits = 64;
constexpr int kWordMask = kWordBits - 1;

// Depends on the position within a word alone: 70 gives bit 6.
std::uint64_t BitOf(int x) {
    return std::uint64_t{1} << (x & kWordMask);
}

}  // namespace

CBitContainer::CBitContainer(int pageBits) {
    // A single set bit lets a shift find the page and a mask the place in it: 1024 gives a shift
    // of 10. The lower bound also turns away zero and negative sizes.
    if (pageBits < kWordBits || !std::has_single_bit(static_cast<unsigned>(pageBits))) {
        throw std::invalid_argument("CBitContainer: a page is a power of two of 64 bits or more");
    }
    m_pageShift = std::countr_zero(static_cast<unsigned>(pageBits));
}

CBitContainer::CBitContainer(const CBitContainer& other)
    : m_pageShift(other.m_pageShift),
      m_pages(other.m_pages.size()),
      m_min(other.m_min),
      m_max(other.m_max),
      m_count(other.m_count) {
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        // An absent page stays absent in the copy.
        if (!other.m_pages[i]) continue;
        m_pages[i] = std::make_unique<Word[]>(WordsInPage());
        std::copy_n(other.m_pages[i].get(), WordsInPage(), m_pages[i].get());
    }
}

// The copy is made for the parameter, before anything here changes, so a failed allocation leaves
// this set as it was. The old pages go away with the parameter.
CBitContainer& CBitContainer::operator=(CBitContainer other) noexcept {
    swap(other);
    return *this;
}

void CBitContainer::swap(CBitContainer& other) noexcept {
    std::swap(m_pageShift, other.m_pageShift);
    std::swap(m_pages, other.m_pages);
    std::swap(m_min, other.m_min);
    std::swap(m_max, other.m_max);
    std::swap(m_count, other.m_count);
}

bool CBitContainer::contains(int x) const {
    // Rejects every number when the set is empty, and negative ones in any case.
    if (x < m_min || x > m_max) return false;
    const Word* word = WordOf(x);
    return word != nullptr && (*word & BitOf(x)) != 0;
}

int CBitContainer::getNext(int x) const {
    if (x < m_min) return m_min;
    // The scan meets the largest member at the latest.
    while (x < m_max) {
        ++x;
        const Word* word = WordOf(x);
        // Shifts out the members below x, so the trailing zeros are the distance to the next one.
        const Word fromHereUp = word != nullptr ? *word >> (x & kWordMask) : 0;
        if (fromHereUp != 0) return x + std::countr_zero(fromHereUp);
        // Moves to the last number of the word or absent page; the increment then enters the next.
        // With pages of 1024 bits, 70 in an absent page becomes 1023.
        x |= word != nullptr ? kWordMask : PageMask();
    }
    return kEnd;
}

int CBitContainer::getPrev(int x) const {
    if (x > m_max) return m_max;
    while (x > m_min) {
        --x;
        const Word* word = WordOf(x);
        const Word fromHereDown = word != nullptr ? *word << (kWordMask - (x & kWordMask)) : 0;
        // The bit of x now stands at the top, so the leading zeros are the distance down.
        if (fromHereDown != 0) return x - std::countl_zero(fromHereDown);
        x &= ~(word != nullptr ? kWordMask : PageMask());
    }
    return kReverseEnd;
}

void CBitContainer::insert(int x) {
    if (x < 0 || x == kEnd) throw std::out_of_range("CBitContainer: members are 0 to 0x7FFFFFFE");
    if (contains(x)) return;

    const auto page = static_cast<std::size_t>(x >> m_pageShift);
    // Both allocations come before the bit, bounds and count change, so a throw leaves the members
    // as they were.
    if (page >= m_pages.size()) m_pages.resize(page + 1);
    if (!m_pages[page]) m_pages[page] = std::make_unique<Word[]>(WordsInPage());

    *WordOf(x) |= BitOf(x);
    m_min = std::min(m_min, x);
    m_max = std::max(m_max, x);
    ++m_count;
}

void CBitContainer::insert(MyIterator first, MyIterator last) {
    // Compares by order, so the loop ends even if last is not a member.
    for (; *first < *last; ++first) {
        insert(*first);
    }
}

int CBitContainer::erase(int x) {
    if (!contains(x)) return kEnd;
    // For the sole member this is kEnd and getPrev gives kReverseEnd, which restores the bounds of
    // an empty set.
    const int next = getNext(x);
    if (x == m_max) m_max = getPrev(x);
    if (x == m_min) m_min = next;
    *WordOf(x) &= ~BitOf(x);
    --m_count;
    return next;
}

std::size_t CBitContainer::WordsInPage() const {
    return (std::size_t{1} << m_pageShift) / kWordBits;
}

CBitContainer::Word* CBitContainer::WordOf(int x) const {
    Word* page = m_pages[static_cast<std::size_t>(x >> m_pageShift)].get();
    return page != nullptr ? page + (x & PageMask()) / kWordBits : nullptr;
}
