/*
 * Checks how a record is cloned through its root base and how names are made unique by a number in
 * brackets. BaseOfUniqueName splits "Beam [3]" into a base and a number; SetUniqueString and
 * MakeNameUnique give a clashing name one more than the highest number found with its base.
 */
#include <memory>

#include "kvutil/text/RecordBase.h"
#include "kvutil/text/UniqueName.h"
#include "tests/support/TestSupport.h"

namespace Korva {
namespace {

using Record = _KorvaBase<1, 1, 1, 1>;

TEST(Record, ACloneKeepsEverythingButTheNamesExtraFields) {
    Record record;
    record.m_flags = 5;
    record.m_name = L"Beam";
    record.m_nameNumber = 7;
    // Both key lists get the same value, so the clone shows that the name's list goes back to its
    // default, key 899, while the other is copied.
    record.m_nameKeys = record.m_sidKeys = {JsonNameID{3}};
    record.m_recordList = {1, 2};

    const _ProvidesFlags<1>& root = record;
    // The clone is owned and destroyed through the base type, and the cast below throws if Clone
    // did not make a full Record.
    const std::unique_ptr<_ProvidesFlags<1>> clone(root.Clone());
    const auto& copy = dynamic_cast<const Record&>(*clone);
    EXPECT_EQ(copy.m_flags, 5u);
    EXPECT_EQ(copy.m_name, L"Beam");
    EXPECT_EQ(copy.m_nameNumber, 0);
    EXPECT_THAT(copy.m_nameKeys, testing::ElementsAre(JsonNameID{899}));
    EXPECT_EQ(copy.m_sidKeys, record.m_sidKeys);
    EXPECT_EQ(copy.m_recordList, record.m_recordList);
    EXPECT_EQ(copy.m_colour, 0xF0000000);
}

TEST(UniqueName, SplitsOffATrailingNumber) {
    const std::tuple<const wchar_t*, const wchar_t*, int> cases[] = {
        {L" Beam [3] ", L"Beam", 3},  {L"Beam[-2]", L"Beam", -2}, {L"[5]", L"", 5},
        {L"A [1] [ 2]", L"A [1]", 2}, {L"A [x] ", L"A [x]", 0},   {L"A []", L"A []", 0},
        {L"A [1] b", L"A [1] b", 0},  {L"A 1]", L"A 1]", 0},      {L"", L"", 0},
    };
    for (const auto& [name, base, expected] : cases) {
        // Starting from 99 shows that the number is set to 0 when the name has none.
        int number = 99;
        EXPECT_EQ(BaseOfUniqueName(name, number), base);
        EXPECT_EQ(number, expected) << name;
    }
}

TEST(UniqueName, NumbersOneAboveTheHighestOfItsKind) {
    // The position counts from 1 and marks the entry that is the name's own, which is passed over;
    // 0 passes over none. For "A" at position 2, "A [5]" is ignored and the result is "A [1]". A
    // number is added only if the very name is taken: "A" stays as it is beside "A [1]" and "A
    // [5]". Case matters, and "B [9]" does not count for "A".
    const struct {
        std::vector<CString> names;
        CString name;
        int position;
        const wchar_t* expected;
    } cases[] = {
        {{}, L" A ", 0, L" A "},
        {{L"A"}, L" A ", 0, L"A [1]"},
        {{L"A"}, L" A ", 1, L"A"},
        {{L"A"}, L"a", 0, L"a"},
        {{L""}, L" ", 0, L""},
        {{L"A [1]", L"A [5]"}, L"A", 0, L"A"},
        {{L"A", L"A [5]", L"A [1]", L"B [9]"}, L"A [1]", 0, L"A [6]"},
        {{L"A", L"A [5]"}, L"A", 2, L"A [1]"},
        {{L"A", L"A [2147483648]"}, L"A", 0, L"A [1]"},  // too large to be a number
    };
    // Each case is copied because SetUniqueString changes the name in place.
    for (auto c : cases) {
        SetUniqueString(c.names, c.name, c.position);
        EXPECT_EQ(c.name, c.expected);
    }

    std::vector<Record> records(2);
    records[1].m_name = L"A";
    CString name = L"A";
    MakeNameUnique(records, name, 1);
    EXPECT_EQ(name, L"A [1]");
}

}  // namespace
}  // namespace Korva
