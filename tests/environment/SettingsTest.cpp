/*
 * Checks the file paths, the version check setting, the component lines and the mail link that the
 * library offers. Paths and the version check are held in the memory of the process as well as in
 * the user's registry. The cases therefore compare what the getters return with what StoredText
 * and StoredNumber find in the store, and change the store behind the library's back. Which value
 * wins depends on whether this process has already read or set it, so the order of calls within a
 * case matters.
 */
#include "tests/environment/EnvironmentSupport.h"
#include "tests/support/Programs.h"

namespace Korva::Testing {
namespace {

class RegPaths : public testing::Test {
protected:
    static constexpr auto kSections = CRegPaths::SECTION_DATABASE_DB3;
    // Holds the values "User Location" and "Use Default Location", which the cases read and write
    // directly to get past the copies that CRegPaths keeps.
    const CString m_key = L"Software\\Korva\\Host\\File Paths\\Section Database DB3";
    // File names are appended to this directly, so it has to end with its separator.
    const CString m_folder = DriveAndFolder(Platform::ModuleFileName(Platform::LibraryModule()));
    // Keeps the library started for as long as the case runs.
    const KvUtil::CStartupController m_library{L"Host", Platform::ExecutableModule()};
};

TEST_F(RegPaths, DefaultToTheLibrarysFolder) {
    // The position in the array is the value of the type: 0 expects sectlib.mdb, and 3 the folder
    // from TEMP with a slash added. TEMP must therefore be set.
    const CString defaults[] = {
        m_folder + L"sectlib.mdb",        m_folder + L"mappings.db3", m_folder,
        Wide(std::getenv("TEMP")) + L"/", m_folder + L"sectlib.db3",  m_folder + L"decking.db3"};
    for (int type = 0; type < std::ssize(defaults); ++type) {
        EXPECT_EQ(CRegPaths::GetPath(CRegPaths::EKeyType{type}), defaults[type]);
        // With nothing stored, the user's path shows the default too.
        EXPECT_EQ(CRegPaths::GetUserPath(CRegPaths::EKeyType{type}), defaults[type]);
    }
    // Type 6 is a web address, of which only the eight characters of the scheme are compared. 7 is
    // the first value past the end.
    EXPECT_EQ(CRegPaths::GetPath(CRegPaths::EKeyType{6}).Left(8), L"https://");
    EXPECT_THROW(CRegPaths::GetPath(CRegPaths::EKeyType{7}), std::out_of_range);
}

TEST_F(RegPaths, OutliveTheProcessThatSetThemAndAreReadOnce) {
    // A child sets the values, so this process has no copy of them and its first GetPath must read
    // the file.
    ASSERT_TRUE(Succeeds(StartProcess([] {
        return CRegPaths::SetUserPath(kSections, L"/mine.db3") &&
               CRegPaths::SetUseDefault(kSections, false);
    })));
    EXPECT_EQ(StoredNumber(m_key, L"Use Default Location"), 0);
    EXPECT_EQ(CRegPaths::GetPath(kSections), L"/mine.db3");

    // With the file gone, the same answer can come only from memory.
    fs::remove(UserSettingsFile());
    EXPECT_EQ(CRegPaths::GetPath(kSections), L"/mine.db3");
}

// A setter must compare with what is stored now. This process still remembers "/mine.db3" from the
// first call, and going by that alone would leave "/theirs.db3" in place.
TEST_F(RegPaths, StoreAgainWhatAnotherProcessChangedOrRemovedSince) {
    ASSERT_TRUE(CRegPaths::SetUserPath(kSections, L"/mine.db3") &&
                CRegPaths::SetUseDefault(kSections, false));
    Store(HKEY_CURRENT_USER, m_key, L"User Location", L"/theirs.db3");
    Store(HKEY_CURRENT_USER, m_key, L"Use Default Location", 1);
    EXPECT_TRUE(CRegPaths::SetUserPath(kSections, L"/mine.db3") &&
                CRegPaths::SetUseDefault(kSections, false));
    EXPECT_EQ(StoredText(m_key, L"User Location"), L"/mine.db3");
    EXPECT_EQ(StoredNumber(m_key, L"Use Default Location"), 0);

    fs::remove(UserSettingsFile());
    EXPECT_TRUE(CRegPaths::SetUserPath(kSections, L"/mine.db3") &&
                CRegPaths::SetUseDefault(kSections, false));
    EXPECT_EQ(StoredText(m_key, L"User Location"), L"/mine.db3");
    EXPECT_EQ(StoredNumber(m_key, L"Use Default Location"), 0);

    // What is stored already is not written again.
    fs::permissions(UserSettingsFile(), fs::perms::owner_read);
    EXPECT_TRUE(CRegPaths::SetUserPath(kSections, L"/mine.db3") &&
                CRegPaths::SetUseDefault(kSections, false));
}

// A negative switch and an empty path are not kept as known values. -1 counts as using the
// default, but the getters go back to the store and so find the 0 and "later" written afterwards.
TEST_F(RegPaths, ANegativeSwitchAndAnEmptyPathAreReadAgain) {
    Store(HKEY_CURRENT_USER, m_key, L"Use Default Location", -1);
    Store(HKEY_CURRENT_USER, m_key, L"User Location", L"");
    EXPECT_TRUE(CRegPaths::GetUseDefault(kSections));
    EXPECT_EQ(CRegPaths::GetUserPath(kSections), L"");
    Store(HKEY_CURRENT_USER, m_key, L"Use Default Location", 0);
    Store(HKEY_CURRENT_USER, m_key, L"User Location", L"later");
    EXPECT_EQ(CRegPaths::GetPath(kSections), L"later");
}

TEST_F(RegPaths, HoldForThisProcessWhenTheyCannotBeStoredAndAreStoredWhenTheyCan) {
    // A damaged file cannot be written, so both setters report failure, yet GetPath shows that
    // they took effect in memory.
    WriteFile(UserSettingsFile(), "damaged");
    EXPECT_FALSE(CRegPaths::SetUserPath(kSections, L"/mine.db3"));
    EXPECT_FALSE(CRegPaths::SetUseDefault(kSections, false));
    EXPECT_EQ(CRegPaths::GetPath(kSections), L"/mine.db3");

    fs::remove(UserSettingsFile());
    // The values equal those in memory but have not been stored, so they must be written now and
    // not skipped as unchanged.
    EXPECT_TRUE(CRegPaths::SetUserPath(kSections, L"/mine.db3") &&
                CRegPaths::SetUseDefault(kSections, false));
    EXPECT_EQ(StoredText(m_key, L"User Location"), L"/mine.db3");
    EXPECT_EQ(StoredNumber(m_key, L"Use Default Location"), 0);
}

// Nothing has been read in this process before the setters run. An empty path must still be
// written over the old one and not be taken for a value that has not changed.
TEST_F(RegPaths, OverwriteWhatAnotherProcessStoredUnseen) {
    Store(HKEY_CURRENT_USER, m_key, L"User Location", L"/srv/old/sectlib.db3");
    Store(HKEY_CURRENT_USER, m_key, L"Use Default Location", 0);
    EXPECT_TRUE(CRegPaths::SetUserPath(kSections, L"") &&
                CRegPaths::SetUseDefault(kSections, false));
    EXPECT_EQ(StoredText(m_key, L"User Location"), L"");
    EXPECT_EQ(CRegPaths::GetPath(kSections), L"");
}

TEST_F(RegPaths, StoreTheShownDefaultWhenTheUserKeepsIt) {
    // The user's path is at first just the default on display. Setting it again must store it as
    // text, although the getter already returned the same.
    const CString shown = CRegPaths::GetUserPath(kSections);
    ASSERT_TRUE(CRegPaths::GetUseDefault(kSections));
    EXPECT_TRUE(CRegPaths::SetUserPath(kSections, shown) &&
                CRegPaths::SetUseDefault(kSections, true));
    EXPECT_EQ(StoredText(m_key, L"User Location"), shown);
    EXPECT_EQ(StoredNumber(m_key, L"Use Default Location"), 1);
}

TEST_F(RegPaths, NeedATemporaryFolder) {
    // TEMP and TMP are unset and TMPDIR names something that is not a folder, so none of the three
    // can be used.
    const ScopedVariable temp("TEMP", nullptr), tmp("TMP", nullptr), system("TMPDIR", "/dev/null");
    EXPECT_THAT(
        [] { CRegPaths::GetPath(CRegPaths::TEMPORARY_FILES); },
        testing::ThrowsMessage<std::runtime_error>(
            "No writable temporary folder found!\n\nCheck your System Environment Variables."));
}

const CString kGeneral = L"Software\\Korva\\General Settings";

// Starts from false and 0, so an output that the call leaves alone shows up as such.
std::pair<bool, int> VersionCheck() {
    std::pair<bool, int> setting;
    KvWeb::GetKorvaVersionCheck(setting.first, setting.second);
    return setting;
}

TEST(VersionCheck, IsTurnedOnAndStoredWhenItHasNoInterval) {
    // A switch that is off but has no interval beside it counts as not set up: the check is turned
    // on with 7, and both values are stored.
    Store(HKEY_CURRENT_USER, kGeneral, L"Version Check", 0);
    EXPECT_EQ(VersionCheck(), std::pair(true, 7));
    EXPECT_EQ(StoredNumber(kGeneral, L"Version Check"), 1);
    EXPECT_EQ(StoredNumber(kGeneral, L"Version Check Interval"), 7);
}

TEST(VersionCheck, StoresNoIntervalWhileItIsOff) {
    KvWeb::SetKorvaVersionCheck(false, 14);
    // The first read goes to the store and finds 0, so the 14 was not written. Later reads use
    // memory, which is why the same call made again does show 14.
    EXPECT_EQ(VersionCheck(), std::pair(false, 0)) << "the first call reads what was stored";
    KvWeb::SetKorvaVersionCheck(false, 14);
    EXPECT_EQ(VersionCheck(), std::pair(false, 14));
}

TEST(KvWeb, ComponentLinesArePaddedWithTwoBlanksForEachCharacter) {
    CString line;
    KvWeb::GetDllVersion(L"test_environment", line, false);
    // The blanks fit one plus two for each character that the title is short of eleven: "Tests"
    // gets 1 + 2 * 6 = 13, and "Frame Analysis", being longer, gets one.
    EXPECT_EQ(line, L"Tests" + CString(L' ', 13) + L"\t3.14.15.9");
    KvWeb::GetDllVersion(L"" RELEASE_MODULE, line, false);
    EXPECT_EQ(line, L"Frame Analysis \t52.2.56.3");
    // The line still holds the previous text, so a module without this information must clear it.
    KvWeb::GetDllVersion(L"" BARE_MODULE, line, false);
    EXPECT_EQ(line, L"");
}

TEST(KvWeb, TheSubjectCannotAddToTheMail) {
    const RecordingProgram desktop("xdg-open");
    // The scratch folder comes first in the path, so that the recording program is found before a
    // real xdg-open.
    const ScopedVariable path("PATH", (ScratchFolder().string() + ":/usr/bin:/bin").c_str());
    KvWeb::EmailKorva(L"v1.0 é&bcc=x\n%");
    // "&" and "=" arrive as %26 and %3D, so the text stays within the subject and cannot begin a
    // bcc field. The line break and the percent sign are escaped as well.
    EXPECT_THAT(desktop.AwaitRecord(),
                testing::ElementsAre(
                    testing::_, testing::MatchesRegex(
                                    "mailto:[^?]+\\?subject=v1\\.0%20%C3%A9%26bcc%3Dx%0A%25")));
}

}  // namespace
}  // namespace Korva::Testing
