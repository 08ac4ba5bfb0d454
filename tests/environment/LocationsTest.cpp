#include <sys/stat.h>

#include "tests/environment/EnvironmentSupport.h"

namespace Korva::Testing {
namespace {

using KvUtil::CStartupController;

TEST(Paths, AreSplitAtEitherSeparator) {
    const struct {
        const wchar_t *path, *folder, *title, *parent;
    } cases[] = {
        {L"/a.b/c.tar.gz", L"/a.b/", L"c.tar", L"/a.b/"},
        {L"C:\\a.b\\c", L"C:\\a.b\\", L"c", L"C:\\a.b\\"},
        {L"C:c.txt", L"C:", L"c", L"C:"},
        {L"/a\\b/", L"/a\\b/", L"", L"/a\\"},
        {L"", L"", L"", L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DriveAndFolder(c.path), c.folder);
        EXPECT_EQ(FileTitle(c.path), c.title);
        EXPECT_EQ(ParentFolder(c.path), c.parent);
    }
    EXPECT_EQ(FileNameWithExtension(L"a/b.tar.gz", L".gz"), L"b.tar");
    for (const wchar_t* other : {L"", L".GZ", L"gz", L".tar.gz"}) {
        EXPECT_EQ(FileNameWithExtension(L"a/b.tar.gz", other), L"b.tar.gz");
    }
    EXPECT_EQ(WithTrailingBackslash(L""), L"/");
    EXPECT_EQ(WithTrailingBackslash(L"a\\"), L"a\\");
}

TEST(Folders, AreCreatedParentsFirstAndListed) {
    fs::current_path(ScratchFolder());
    WriteFile(ScratchFolder() / "file.LOG", "");
    for (const wchar_t* path : {L"a\\b//c.log/", L"a", L"d.log"}) {
        EXPECT_TRUE(VeskFile::RecursiveCreateDirectory(path));
    }
    for (const wchar_t* path : {L"", L"Q:\\x\\y", L"file.LOG", L"file.LOG/x"}) {
        EXPECT_FALSE(VeskFile::RecursiveCreateDirectory(path));
    }
    EXPECT_THAT(Tree("."), testing::ElementsAre("a", "a/b", "a/b/c.log", "d.log", "file.LOG"));

    std::set<CString> found = {L"kept"};
    ListFiles(L"*.log", found);
    EXPECT_THAT(found,
                testing::ElementsAre(ScratchPath(L"d.log"), ScratchPath(L"file.LOG"), L"kept"));
    EXPECT_TRUE(FolderExists(L"file.LOG"));
    EXPECT_FALSE(FileExists(L"d.log") || FileExistsForWrite(L"d.log") ||
                 IsFolderWritable(L"file.LOG"));
    EXPECT_EQ(LongPathName(L"missing"), L"");
}

TEST(Locations, APipeForTheListOfUserFoldersIsPassedOver) {
    const fs::path list = UserSettingsFile().parent_path().parent_path() / "user-dirs.dirs";
    fs::create_directories(list.parent_path());
    ASSERT_EQ(mkfifo(list.c_str(), 0600), 0);
    EXPECT_EQ(GetLocation(20), Wide(std::getenv("HOME")) + L"/Documents/");
}

TEST(Locations, FollowTheModuleAndTheEnvironment) {
    const auto module = InstallModule(RELEASE_MODULE, "suite/app/COMPONENTS/host.so");
    const CStartupController library(L"Host", module.Handle());
    const CString home = Wide(std::getenv("HOME"));
    const CString machine = Wide(fs::path(std::getenv("XDG_DATA_DIRS")).parent_path());
    const ScopedVariable relativeIsIgnored("XDG_DATA_HOME", "data");
    WriteFile(Native(home + L"/.config/user-dirs.dirs"), "XDG_DOCUMENTS_DIR=\"$HOME/Akten\"\n");

    const std::pair<int, CString> cases[] = {
        {0, L""},
        {1, ScratchPath(L"suite/app/COMPONENTS/")},
        {2, ScratchPath(L"suite/app/")},
        {3, ScratchPath(L"suite/app/HelpDocs/")},
        {4, ScratchPath(L"DomainSettings/")},
        {8, home + L"/.config/Korva/"},
        {9, home + L"/.local/share/Korva/"},
        {10, home + L"/.config/Skarvell/"},
        {12, machine + L"/share/Korva/"},
        {13, machine + L"/share/Korva/"},
        {19, machine + L"/config/Korva/"},
        {20, home + L"/Akten/"},
        {21, L""},
        {22, ScratchPath(L"suite/app/HelpDocs/Skarvell.hlp")},
        {24, Wide(std::getenv("TEMP")) + L"/Korva Diagnostics/host.so.log"},
        {26, ScratchPath(L"suite/app/COMPONENTS/host.so")},
        {27, ScratchPath(L"DomainSettings/DomainSettings.txt")},
        {28, ScratchPath(L"suite/app/support/StandardSettings.txt")},
        {29, L""},
    };
    for (const auto& [id, path] : cases) {
        EXPECT_EQ(GetLocation(id), path) << id;
    }

    Store(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion", L"CommonW6432Dir",
          L"/wide");
    EXPECT_EQ(GetLocation(LOCATION_DIR_COMMONW6432KORVA), L"/wide/Korva/");
}

TEST(Locations, TheTemporaryFolderIsTheFirstThatCanBeWritten) {
    const ScopedVariable temp("TEMP", (ScratchFolder() / "temp").c_str());
    const ScopedVariable tmp("TMP", (ScratchFolder() / "tmp").c_str());
    const ScopedVariable system("TMPDIR", (ScratchFolder() / "system").c_str());
    EXPECT_EQ(GetLocation(LOCATION_DIR_TEMP), L"");
    for (const wchar_t* folder : {L"system/", L"tmp/", L"temp/"}) {
        fs::create_directory(Native(ScratchPath(folder)));
        EXPECT_EQ(GetLocation(LOCATION_DIR_TEMP), ScratchPath(folder));
    }
}

TEST(Locations, DomainSettingsAreTheFirstThatExist) {
    const auto module = InstallModule(RELEASE_MODULE, "suite/app/host.so");
    const CStartupController library(L"Host", module.Handle());
    Store(HKEY_CURRENT_USER, RemoteConfigurableKey(L"Host"), L"Domain Settings",
          ScratchPath(L"remote"));
    fs::current_path(ScratchFolder());
    fs::create_directories("P:/Program Files/Korva/DomainSettings");  // not the network drive
    for (const wchar_t* folder : {L"DomainSettings/", L"suite/DomainSettings/", L"remote/"}) {
        fs::create_directory(Native(ScratchPath(folder)));
        EXPECT_EQ(GetLocation(LOCATION_DIR_DOMAINSETTINGS), ScratchPath(folder));
    }
}

TEST(Redirections, NeedAnExistingFolderAndAreRemembered) {
    const auto module = InstallModule(RELEASE_MODULE, "app/host.so");
    WriteFile(ScratchFolder() / "app/application.avf", "ProductName=Suite");
    const CStartupController library(L"Host", module.Handle());
    EXPECT_EQ(RemoteConfigurableApplication(), L"Suite");

    const CString key = L"Software\\Example Ltd.\\Suite\\Directory Redirections";
    Store(HKEY_LOCAL_MACHINE, key, L"HelpDocs", ScratchPath(L"help"));
    Store(HKEY_LOCAL_MACHINE, key, L"support", ScratchPath(L"late"));
    fs::create_directory(ScratchFolder() / "help");
    EXPECT_EQ(GetLocation(LOCATION_DIR_HELPDOCS), ScratchPath(L"help/"));
    EXPECT_EQ(&GetRedirections().Locate(L"HelpDocs\\"), &GetRedirections().Locate(L"helpdocs"));

    EXPECT_EQ(GetRedirections().Locate(L"support/"), ScratchPath(L"app/support/"));
    fs::create_directory(ScratchFolder() / "late");
    EXPECT_EQ(GetRedirections().Locate(L"support/"), ScratchPath(L"app/support/"));
}

}  // namespace
}  // namespace Korva::Testing
