/*
 * Checks small value types: how a CGenValue converts between kinds, how Vbool6 turns text and bits
 * into six flags and back, and how CExtensibleEnum hands out distinct, ordered identifiers. The
 * tests share no state. For Vbool6, ToString output is fed back to the constructor, so reading and
 * writing are held against each other.
 */
#include <climits>
#include <cmath>
#include <set>
#include <thread>
#include <vector>

#include "kvutil/text/ExtensibleEnum.h"
#include "kvutil/text/GenValue.h"
#include "kvutil/text/Vbool6.h"
#include "tests/support/TestSupport.h"

namespace Korva {
namespace {

using Util::CGenValue;

TEST(GenValue, ReadingAsAnotherKindConvertsTheNumber) {
    const struct {
        CGenValue value;
        int type;
        bool numeric;
        int whole;
        double real;
    } cases[] = {
        {{}, 0, false, 0, 0},    {true, 1, false, 1, 1},      {-7, 2, true, -7, -7},
        {0.5f, 3, true, 0, 0.5}, {-2.75, 4, true, -2, -2.75}, {1e12, 4, true, INT_MAX, 1e12},
        {L"12", 5, false, 0, 0},
    };
    // Text is not parsed, so L"12" reads as zero in the number forms. Int() cuts towards zero
    // (-2.75 gives -2) and stops at INT_MAX for 1e12. Bool() follows the uncut number: 0.5 is true
    // although its Int() is 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.real);
        EXPECT_EQ(c.value.ValueType(), c.type);
        EXPECT_EQ(c.value.IsNumeric(), c.numeric);
        EXPECT_EQ(c.value.Bool(), c.real != 0);
        EXPECT_EQ(c.value.Int(), c.whole);
        EXPECT_EQ(c.value.Float(), static_cast<float>(c.real));
        EXPECT_EQ(c.value.Double(), c.real);
    }
    EXPECT_EQ(CGenValue(std::nan("")).Int(), 0);
}

TEST(GenValue, OnlyConstructionTrimsAText) {
    CGenValue value(L" a ");
    EXPECT_EQ(value.String(), L"a");
    value.Set(L" a ");
    EXPECT_TRUE(value.IsString());
    EXPECT_EQ(value.String(), L" a ");
    // Storing a number drops the old text, and String() does not write the number out.
    value.Set(3);
    EXPECT_EQ(value.String(), L"");
}

TEST(Vbool6, ReadsWordsAndLetterCodes) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"", L""},
        {L"fix", L"xyzxxyyzz"},
        {L"enc", L"xyzxxyyzz"},
        {L"all", L"xyzxxyyzz"},
        {L"pin", L"xyz"},
        {L"xyzz", L"xyzz"},
        {L"y,x", L"xy"},
        {L"xxx", L"xxx"},
        {L"Fix", L"x"},
        {L"X", L""},
        {L"x free", L""},
        {L"zz none", L""},
        {L"xxpin", L"xyz"},
        {L"pin zz", L"zz"},
        {L"ppin", L""},
    };
    // Case matters: L"Fix" is not the word and gives just its letter x, while a capital X sets
    // nothing.
    for (const auto& [text, letters] : cases) {
        EXPECT_EQ(Vbool6(text).ToString(false), letters) << text;
    }
}

TEST(Vbool6, EveryCombinationAgreesWithItsBitsAndItsText) {
    const Vbool6 mask(true, false, false, false, true, false);
    for (int bits = 0; bits < 64; ++bits) {
        SCOPED_TRACE(bits);
        Vbool6 flags;
        // The added 64 lies above the six flag bits and must be ignored.
        flags.SetFromInt(bits + 64);
        EXPECT_EQ(flags, Vbool6(bits & 1, bits & 2, bits & 4, bits & 8, bits & 16, bits & 32));
        EXPECT_EQ(Vbool6(flags.ToString(false)), flags);
        EXPECT_EQ(Vbool6(flags.ToString(true)), flags);
        EXPECT_EQ(flags.IsNone(), flags.ToString(true) == L"free");
        EXPECT_EQ(flags.IsAll(), flags.ToString(true) == L"fix");
        EXPECT_EQ(flags.IsXYZ(), flags.ToString(true) == L"pin");
        EXPECT_EQ(flags.IsXXYYZZ(), bits == 56);
        // The mask holds bits 0 and 4, which is 1 + 16 = 17.
        EXPECT_EQ(flags.IsNoneOf(mask), (bits & 17) == 0);
        EXPECT_EQ((flags | mask) == flags, (bits & 17) == 17);
        for (int d = 0; d <= 9; ++d) {
            // Directions 1 to 6 stand for bits 0 to 5, so 0 and 7 to 9 must be false. With bits =
            // 4, direction 3 is the one included.
            EXPECT_EQ(flags.IncludesDirection(Direction{d}), ((bits << 1) >> d & 1) != 0);
        }
    }
}

TEST(ExtensibleEnum, IdentifiersAreOrderedAndUniqueAcrossThreads) {
    // Built before both vectors, so it must sort below their smallest identifier.
    const CExtensibleEnum first;
    std::vector<CExtensibleEnum> here;
    std::vector<CExtensibleEnum> there;
    std::thread other([&] { there.resize(50'000); });
    here.resize(50'000);
    other.join();

    std::set<CExtensibleEnum> all(here.begin(), here.end());
    all.insert(there.begin(), there.end());
    // A set drops equal members, so any identifier given twice would make it smaller than this.
    EXPECT_EQ(all.size(), 100'000u);
    EXPECT_TRUE(first < *all.begin());
}

}  // namespace
}  // namespace Korva
