#include "kvutil/environment/private/DisplayName.h"
#include "tests/support/TestSupport.h"

namespace Korva {
namespace {

TEST(DisplayName, CapitalisesEachWord) {
    const struct {
        const wchar_t *login, *name, *initials;
    } cases[] = {
        {L"user.name", L"User Name", L"UN"},
        {L"ABC-DEF.GHI", L"Abc-Def Ghi", L"A-DG"},
        {L"a..b", L"A .b", L"A"},
        {L"ab 1c.", L"Ab 1c ", L"A"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DisplayName(c.login, false), c.name);
        EXPECT_EQ(DisplayName(c.login, true), c.initials);
    }
}

}  // namespace
}  // namespace Korva
