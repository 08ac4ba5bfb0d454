/*
 * Checks the matching of names on its own and then the search on disk that is given such a
 * pattern.
 */
#include <tuple>

#include "kvutil/platform/Wildcard.h"
#include "tests/support/TestSupport.h"

namespace Korva::Platform {
namespace {

using namespace Testing;

TEST(Wildcard, MatchesWholeNamesInEitherCase) {
    // For abab the star must try again after its first a, since the pattern has to reach the end
    // of the name. The 200 letters would keep a matcher that tries every split busy practically
    // for ever.
    const std::tuple<CString, CString, bool> cases[] = {
        {L"Model.TMP", L"*.tmp", true},
        {L"a.tmp.bak", L"*.tmp", false},
        {L"README", L"*.*", true},
        {L"ab", L"a.*", false},
        {L"abab", L"*a?", true},
        {L"a", L"a?", false},
        {L"[a]", L"[a]**", true},
        {L"a", L"", false},
        {CString(L'a', 200), L"*a*a*a*a*a*a*a*a*a*b", false},
    };
    for (const auto& [name, pattern, matches] : cases) {
        EXPECT_EQ(MatchesWildcard(name, pattern), matches) << pattern.str();
    }
}

TEST(Wildcard, FindsFilesAndFolders) {
    for (const char* name : {"d/é.log", "d/old.LOG/x", "d/b.txt"}) {
        WriteFile(ScratchFolder() / name, "");
    }
    const CString folder = ScratchPath(L"d") + L"\\";
    // Folders are found too, and results keep the folder as it was written. Their order is left
    // open.
    EXPECT_THAT(FindFiles(folder + L"*.log"),
                testing::UnorderedElementsAre(folder + L"é.log", folder + L"old.LOG"));
    EXPECT_THAT(FindFiles(ScratchPath(L"missing/*")), testing::IsEmpty());
}

}  // namespace
}  // namespace Korva::Platform
