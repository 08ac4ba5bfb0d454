/*
 * Separates the user's locale, taken from the environment, from the one the process is running in.
 * Scoped objects change either of them and undo the change when they go.
 */
#include "kvutil/platform/Locale.h"
#include "tests/support/TestSupport.h"

namespace Korva::Platform {
namespace {

TEST(Locale, TheUsersComesFromTheEnvironment) {
    const Testing::GermanUser german;
    EXPECT_EQ(UserDecimalPoint(), L',');
    EXPECT_EQ(UserListSeparator(), L';');
    EXPECT_EQ(UserCountryDiallingCode(), 49);
    EXPECT_EQ(UserCurrencySymbol(), L"€");
    EXPECT_EQ(UserCurrencyCode(), L"EUR");
    // The environment alone doesn't change the process, which still writes a point.
    EXPECT_EQ(CurrentDecimalPoint(), L".");
}

TEST(Locale, NeedNotBeInUtf8) {
    const Testing::GermanUser findsTheTestLocales;
    // In this character set the pound sign is the single byte A3, which isn't valid UTF-8, so it
    // must be decoded by the locale's own encoding.
    const Testing::ScopedVariable locale("LC_ALL", "en_GB.ISO-8859-1");
    EXPECT_EQ(UserCurrencySymbol(), L"£");
}

TEST(Locale, OneThatIsNotInstalledCountsAsC) {
    const Testing::ScopedVariable locale("LC_ALL", "xx_XX.UTF-8");
    EXPECT_EQ(UserDecimalPoint(), L'.');
    EXPECT_EQ(UserListSeparator(), L',');
    EXPECT_EQ(UserCountryDiallingCode(), 0);
    EXPECT_EQ(UserCurrencyCode(), L"");
}

TEST(Locale, TheClassicScopeRestoresTheHostsLocale) {
    const Testing::GermanProcess german;
    {
        // Its destructor at the end of the block brings the comma back.
        const ScopedClassicLocale classic;
        EXPECT_EQ(FormatString(L"%g", 1.5), L"1.5");
    }
    EXPECT_EQ(FormatString(L"%g", 1.5), L"1,5");
    EXPECT_EQ(CurrentDecimalPoint(), L",");
}

}  // namespace
}  // namespace Korva::Platform
