/*
 * Checks path splitting, folder listings, the search list and the starting of programs, using real
 * files in the case's scratch folder. Files are written first, then the library is called and its
 * answer compared with paths built from the same folder. For started programs the evidence comes
 * from a small script that records its working folder and arguments; the case waits for that
 * record, since the start call returns only success or failure.
 */
#include <algorithm>
#include <filesystem>
#include <tuple>

#include "kvutil/text/FileLists.h"
#include "kvutil/text/Paths.h"
#include "kvutil/text/System.h"
#include "tests/support/Programs.h"
#include "tests/support/TestSupport.h"

namespace Korva {
namespace {

namespace fs = std::filesystem;
using namespace Testing;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

TEST(Paths, SplitAtEitherSeparator) {
    // A colon separates like a slash, so C:a.tar.gz has the folder C. Only the last extension is
    // removed, and only if its dot comes after the last separator: the dot in /a.b/file belongs to
    // the folder.
    const std::tuple<CString, CString, CString, CString> cases[] = {
        // path, without extension, folder, name
        {L"C:\\dir\\a.txt", L"C:\\dir\\a", L"C:\\dir", L"a.txt"},
        {L"/a.b/file", L"/a.b/file", L"/a.b", L"file"},
        {L"C:a.tar.gz", L"C:a.tar", L"C", L"a.tar.gz"},
        {L"a.b\\", L"a.b\\", L"a.b", L""},
        {L"\\a", L"\\a", L"", L"a"},
        {L".a", L"", L"", L".a"},
    };
    for (const auto& [path, stem, folder, name] : cases) {
        EXPECT_EQ(StripFileExt(path), stem);
        EXPECT_EQ(StripFileName(path), folder);
        EXPECT_EQ(StripFilePath(path), name);
    }
}

TEST(Paths, NameTheFoldersOfTheLibraryAndTheHost) {
    // The returned folder ends with a separator, since names are appended to it directly.
    const std::string folder = Utils::getLibraryDirectory().native();
    EXPECT_TRUE(fs::exists(folder + "libKvUtil_Quelz_API.so"));
    EXPECT_TRUE(fs::exists(Platform::ToUtf8(Debugging::Utils::getExecutingPath()) + "test_text"));
    EXPECT_EQ(Platform::ToUtf8(DataBasePath(L"é.db3")), folder + "é.db3");
    // A name that already has a folder is returned as it is.
    EXPECT_EQ(DataBasePath(L"/data/a.db3"), L"/data/a.db3");
}

TEST(FileLists, ListAFolder) {
    const std::string folder = ScratchFolder();
    WriteFile(folder + "/é.txt", "");
    WriteFile(folder + "/sub/b.txt", "");

    // The stale entry shows that each call replaces the vector's contents.
    std::vector<std::string> files{"stale"};
    FilesInFolder(folder, files);
    // Subfolders are listed but not entered, and the order is left open because directory order is
    // not fixed.
    EXPECT_THAT(files, UnorderedElementsAre(folder + "/é.txt", folder + "/sub"));
    FilesInFolder(folder, ".*\\.txt", files);
    EXPECT_THAT(files, ElementsAre(folder + "/é.txt"));
    FilesInFolder(folder, "sub", files);
    EXPECT_THAT(files, ElementsAre());
    // A missing folder just gives an empty list, whereas a file given as the folder throws.
    FilesInFolder(folder + "/missing", files);
    EXPECT_THAT(files, ElementsAre());
    EXPECT_THROW(FilesInFolder(folder + "/é.txt", files), fs::filesystem_error);
}

std::vector<CString> FilesOf(const CSearchList& list) {
    std::vector<CString> files;
    for (int i = 0; i < list.NumFile(); ++i) {
        files.push_back(list.File(i));
    }
    return files;
}

TEST(SearchList, GathersAcceptedFilesAndGrows) {
    for (const char* name : {"d/a.TXT", "d/b.doc", "d/plain/c.txt", "e/more.txt/d.txt"}) {
        WriteFile(ScratchFolder() / name, "");
    }
    CSearchList list;
    // Entries are separated by semicolons and trimmed, and the extension is compared without
    // regard to case. A named file need not exist: one.Txt was never written. A subfolder is
    // entered only if its own name passes the filter, so more.txt is searched and plain is not.
    EXPECT_TRUE(list.AssembleList(
        L" " + ScratchPath(L"e/") + L";" + ScratchPath(L"d") + L";one.Txt;;two.doc;; ", L"txt"));
    EXPECT_THAT(FilesOf(list),
                ElementsAre(L"one.Txt", ScratchPath(L"d/a.TXT"), ScratchPath(L"e/more.txt/d.txt")));

    list.AssembleList(L";skipped.txt", L"doc");
    // The extension "." accepts every name. With the three files from before and none from the
    // line above, the count reaches 6.
    list.AssembleList(L"two.doc;three.txt;four.", std::vector<CString>{L"."});
    EXPECT_EQ(list.NumFile(), 6);
    EXPECT_THROW(list.File(6), std::out_of_range);
}

TEST(SearchList, ListsEachFileOnce) {
    for (const char* name : {"f/x.gz", "f/y.tar.gz", "f/z.txt"}) {
        WriteFile(ScratchFolder() / name, "");
    }
    CSearchList list;
    // y.tar.gz fits both gz and tar.gz, and GZ repeats gz. The next calls name the same files
    // again, through the folder, directly and with a doubled slash.
    list.AssembleList(ScratchPath(L"f"), std::vector<CString>{L"gz", L"tar.gz", L"GZ"});
    list.AssembleList(ScratchPath(L"f") + L";" + ScratchPath(L"f/x.gz"), L"gz");
    list.AssembleList(ScratchPath(L"f//y.tar.gz"), L"tar.gz");
    std::vector<CString> files = FilesOf(list);
    std::ranges::sort(files);
    EXPECT_THAT(files, ElementsAre(ScratchPath(L"f/x.gz"), ScratchPath(L"f/y.tar.gz")));
}

TEST(SearchList, EndsOnFoldersThatLinkToEachOther) {
    WriteFile(ScratchFolder() / "a/1.txt", "");
    WriteFile(ScratchFolder() / "b/2.txt", "");
    // The links end in .txt because the search skips folders whose names fail the filter.
    // Following a to b and back would never end; the expected list stops before a is entered a
    // second time.
    fs::create_directory_symlink("../b", ScratchFolder() / "a/b.txt");
    fs::create_directory_symlink("../a", ScratchFolder() / "b/a.txt");

    CSearchList list;
    list.AssembleList(ScratchPath(L"a"), L"txt");
    EXPECT_THAT(FilesOf(list), ElementsAre(ScratchPath(L"a/1.txt"), ScratchPath(L"a/b.txt/2.txt")));
}

TEST(System, PortalCommandLineIsTheFirstLine) {
    EXPECT_EQ(GetPortalCommandLine(ScratchPath(L"")), L"");
    // Only the line feed ends the line; the carriage return before it comes out as a blank.
    WriteFile(ScratchFolder() / "param.txt", "-open é\r\nsecond");
    EXPECT_EQ(GetPortalCommandLine(ScratchPath(L"")), L"-open é ");
}

TEST(System, ProcessorDetailsAgreeWithTheSystem) {
    const std::string details = Platform::ToUtf8(ProcessorDetails());
    EXPECT_THAT(details,
                testing::MatchesRegex(".+\r\nAVX (not )?supported\r\nAVX2 (not )?supported"));
    // Only a processor with AVX2 has its answers checked; on others the pattern above tests the
    // form alone.
    if (__builtin_cpu_supports("avx2")) {
        EXPECT_THAT(details, testing::EndsWith("AVX supported\r\nAVX2 supported"));
    }
}

TEST(System, StartsAProgramInItsFolderWithoutAShell) {
    const RecordingProgram program("my; tool");
    // A shell would split the program name at the semicolon and expand the arguments. Here the
    // quotes only group a and b into one argument, and the rest arrives literally.
    ASSERT_TRUE(StartExternalApplication(L"my; tool", ScratchPath(L""), L"\"a b\" $(id) ; *"));
    // The script reports its folder with links resolved, hence the canonical path.
    EXPECT_THAT(program.AwaitRecord(),
                ElementsAre(fs::canonical(ScratchFolder()), "a b", "$(id)", ";", "*"));
    EXPECT_FALSE(StartExternalApplication(L"missing", ScratchPath(L""), L""));
    EXPECT_FALSE(StartExternalApplication(L"", L"", L""));
}

TEST(System, HandsDocumentsAndLinksToTheDesktop) {
    const RecordingProgram desktop("xdg-open");
    // The scratch folder comes first so that the script is found as xdg-open; the system folders
    // stay because the script needs mv.
    const ScopedVariable path("PATH", (ScratchFolder().native() + ":/usr/bin:/bin").c_str());
    const fs::path report = ScratchFolder() / "report.html";
    WriteFile(report, "<p>");

    // Even with execute permission the report is handed to the desktop and not run itself. The
    // record holds just its path, so the extra arguments were dropped.
    for (const fs::perms permissions : {fs::perms::owner_read, fs::perms::owner_all}) {
        fs::permissions(report, permissions);
        ASSERT_TRUE(StartExternalApplication(L"report.html", ScratchPath(L""), L"ignored"));
        EXPECT_THAT(desktop.AwaitRecord(), ElementsAre(testing::_, report));
    }
    // The ampersand must reach the desktop program as part of one argument.
    ASSERT_TRUE(StartExternalApplication(L"https://example.org/?a&b", L"", L""));
    EXPECT_THAT(desktop.AwaitRecord(), ElementsAre(testing::_, "https://example.org/?a&b"));
}

}  // namespace
}  // namespace Korva
