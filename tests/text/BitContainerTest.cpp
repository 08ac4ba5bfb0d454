/*
 * Checks the bit container against std::set, at the limits of its range and for independence of
 * copies. The random case applies each change to both containers and compares them forwards and
 * backwards after every step. INT_MAX serves as the "no member" answer throughout, which is why it
 * cannot be a member itself.
 */
#include <algorithm>
#include <climits>
#include <random>
#include <set>

#include "kvutil/text/BitContainer.h"
#include "tests/support/TestSupport.h"

namespace {

using Members = std::vector<int>;

Members MembersOf(const CBitContainer& set) {
    return {set.begin(), set.end()};
}

void ExpectSame(const CBitContainer& set, const std::set<int>& model) {
    EXPECT_EQ(set.size(), std::ssize(model));
    EXPECT_TRUE(std::ranges::equal(set, model));
    EXPECT_TRUE(std::equal(set.rbegin(), set.rend(), model.rbegin(), model.rend()));
}

TEST(BitContainer, BehavesAsAnOrderedSet) {
    // The fixed seed makes a failing sequence repeatable.
    std::mt19937 random(1);
    for (const int pageBits : {64, 256, 1024}) {
        CBitContainer set(pageBits);
        std::set<int> model;
        for (int i = 0; i < 4000 && !HasFailure(); ++i) {
            // Near the ends of words, with few enough members that the set often runs empty.
            const auto x = static_cast<int>(random() % 40 * 64 + random() % 4 * 21);
            // x is a multiple of 64 plus 0, 21, 42 or 63, so at most 2559, and next is the
            // smallest member above it.
            const auto above = model.upper_bound(x);
            const int next = above == model.end() ? INT_MAX : *above;
            EXPECT_EQ(set.contains(x), model.contains(x));
            EXPECT_EQ(*set.find(x), model.contains(x) ? x : INT_MAX);
            EXPECT_EQ(set.getNext(x), next);

            if (random() % 5 < 2) {
                set.insert(x);
                model.insert(x);
            } else if (model.contains(x) || next == INT_MAX) {
                EXPECT_EQ(set.erase(x), next);
                model.erase(x);
            } else {
                // Erasing an absent value reports INT_MAX even though a larger member exists. That
                // member is then erased instead, so this branch also shrinks the set.
                EXPECT_EQ(set.erase(x), INT_MAX);
                set.erase(next);
                model.erase(next);
            }
            ExpectSame(set, model);
        }
    }
}

TEST(BitContainer, HoldsItsWholeRangeAndNothingElse) {
    CBitContainer set(1 << 16);
    set.insert(INT_MAX - 1);
    set.insert(0);
    for (const int x : {-1, INT_MIN, INT_MAX}) {
        EXPECT_THROW(set.insert(x), std::out_of_range);
        EXPECT_FALSE(set.contains(x));
    }
    ExpectSame(set, {0, INT_MAX - 1});
    // Unlike insert, the searches accept a start outside the range of members.
    EXPECT_EQ(set.getNext(-5), 0);
    EXPECT_EQ(set.getPrev(INT_MAX), INT_MAX - 1);
    EXPECT_THROW(CBitContainer(32), std::invalid_argument);
    EXPECT_THROW(CBitContainer(192), std::invalid_argument);
}

TEST(BitContainer, CopiesAndRangesAreIndependentOfTheirSource) {
    CBitContainer source;
    for (const int x : {5, 70000, 3}) {
        // The hint is wrong for 3, which belongs before the others; the order must come out right
        // all the same.
        source.insert(source.end(), x);
    }
    // Starts with a page size of its own, so the assignment has to cope with a target set up
    // differently.
    CBitContainer copy(64);
    copy = source;
    CBitContainer part(64);
    // The range is half open: 70000 marks its end and is not copied.
    part.insert(source.begin(), source.find(70000));
    source.erase(5);
    EXPECT_EQ(MembersOf(copy), (Members{3, 5, 70000}));
    EXPECT_EQ(MembersOf(part), (Members{3, 5}));

    CBitContainer::MyConstIterator at = source.begin();
    EXPECT_EQ(*at++, 3);
    EXPECT_EQ(*at, 70000);
    EXPECT_TRUE(++at == source.end());
}

}  // namespace
