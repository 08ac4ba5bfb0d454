#include <csignal>
#include <optional>

#include <sys/resource.h>
#include <sys/stat.h>

#include "tests/environment/EnvironmentSupport.h"

namespace Korva::Testing {
namespace {

using testing::ElementsAre;

TEST(FileUse, AnotherProcessSeesWhoHoldsTheFile) {
    const CString file = ScratchPath(L"modèle.dat");
    {
        CKorvaFileUse holder;
        umask(077);
        ASSERT_TRUE(holder.Lock(file));
        EXPECT_EQ(fs::status(Native(file + L".lok")).permissions(), fs::perms{0644});
        EXPECT_TRUE(holder.Locked());
        EXPECT_THAT(
            ReadFile(Native(file + L".lok")),
            testing::MatchesRegex("Locked at: [0-9]{2}:[0-9]{2} on [0-9]{2}/[0-9]{2}/[0-9]{2}\r\n"
                                  "By: [^\r]+\r\nFrom: [^\r]{1,15}\r\n"));
        EXPECT_TRUE(Succeeds(StartProcess([&] {
            const CKorvaFileUse other;
            return other.Locked(file) && other.UserName(file) == GetUserNameW() &&
                   other.ComputerName(file) == GetComputerNameW();
        })));
    }
    EXPECT_THAT(Tree(ScratchFolder()), ElementsAre());
}

TEST(FileUse, AnObjectOverlooksItsOwnMarkOnlyWhileItHoldsIt) {
    fs::current_path(ScratchFolder());
    CKorvaFileUse mine;
    CKorvaFileUse theirs;
    ASSERT_TRUE(mine.Lock(L"a") && theirs.Lock(L"A"));
    fs::current_path("/");
    EXPECT_FALSE(mine.Locked(ScratchPath(L"./a")));
    EXPECT_TRUE(mine.Locked(ScratchPath(L"A")));

    mine.Release();
    EXPECT_THAT(Tree(ScratchFolder()), ElementsAre("A.lok"));
    ASSERT_TRUE(theirs.Lock(ScratchPath(L"a")));
    EXPECT_THAT(Tree(ScratchFolder()), ElementsAre("a.lok"));
    EXPECT_TRUE(mine.Locked(ScratchPath(L"a")));

    EXPECT_TRUE(theirs.Unlock(ScratchPath(L"a")));
    EXPECT_FALSE(theirs.Unlock(ScratchPath(L"a")));
    EXPECT_TRUE(theirs.Locked());
}

TEST(FileUse, ReadsAndOverwritesAStaleMark) {
    const CString file = ScratchPath(L"a");
    CKorvaFileUse use;
    EXPECT_EQ(use.UserInfo(file), L"");
    WriteFile(ScratchFolder() / "a.lok", "when\r\nBy: Anna Berg\r\nnoblank");
    EXPECT_EQ(use.UserInfo(file), L"when\nBy: Anna Berg\nnoblank\n");
    EXPECT_EQ(use.UserName(file), L"Anna Berg");
    EXPECT_EQ(use.ComputerName(file), L"noblank");
    WriteFile(ScratchFolder() / "a.lok", "when\r\nBy: \r\n");
    EXPECT_EQ(use.UserName(file) + use.ComputerName(file), L"");

    EXPECT_TRUE(use.Lock(file));
    EXPECT_EQ(use.UserName(file), GetUserNameW());
}

TEST(FileUse, FailsWithoutHarmWhenTheMarkCannotBeWritten) {
    WriteFile(ScratchFolder() / "victim", "precious");
    fs::create_symlink("victim", ScratchFolder() / "link.lok");
    mkfifo((ScratchFolder() / "pipe.lok").c_str(), 0600);
    CKorvaFileUse use;
    for (const wchar_t* file : {L"link", L"pipe", L"missing/a"}) {
        EXPECT_FALSE(use.Lock(ScratchPath(file)) || use.Locked());
    }
    EXPECT_EQ(use.UserInfo(ScratchPath(L"pipe")), L"");
    EXPECT_EQ(ReadFile(ScratchFolder() / "victim"), "precious");

    EXPECT_TRUE(Succeeds(StartProcess([&] {
        const rlimit fullDisk{10, 10};
        std::signal(SIGXFSZ, SIG_IGN);
        return setrlimit(RLIMIT_FSIZE, &fullDisk) == 0 && !use.Lock(ScratchPath(L"a"));
    })));
    EXPECT_THAT(Tree(ScratchFolder()), ElementsAre("link.lok", "pipe.lok", "victim"));
}

TEST(FileUse, AMarkThatCannotBeRenewedStaysAsItWas) {
    const CString file = ScratchPath(L"a");
    CKorvaFileUse use;
    ASSERT_TRUE(use.Lock(file));
    const std::string mark = ReadFile(Native(file + L".lok"));
    EXPECT_TRUE(Succeeds(StartProcess([&] {
        const rlimit fullDisk{4, 4};
        std::signal(SIGXFSZ, SIG_IGN);
        return setrlimit(RLIMIT_FSIZE, &fullDisk) == 0 && !use.Lock(file) && use.Locked() &&
               !use.Locked(file);
    })));
    EXPECT_EQ(ReadFile(Native(file + L".lok")), mark);
    EXPECT_THAT(Tree(ScratchFolder()), ElementsAre("a.lok"));

    // Moving to another file still gives up the old mark, whether or not the new one is written.
    EXPECT_TRUE(Succeeds(StartProcess([&] {
        const rlimit fullDisk{4, 4};
        std::signal(SIGXFSZ, SIG_IGN);
        return setrlimit(RLIMIT_FSIZE, &fullDisk) == 0 && !use.Lock(ScratchPath(L"b")) &&
               !use.Locked() && !fs::exists(Native(file + L".lok"));
    })));
    ASSERT_TRUE(use.Lock(ScratchPath(L"b")) && use.Lock(ScratchPath(L"./b")));
    EXPECT_THAT(Tree(ScratchFolder()), ElementsAre("b.lok"));

    // Nor does it hold on to a mark that has become another's meanwhile.
    WriteFile(ScratchFolder() / "b.lok", "theirs");
    EXPECT_TRUE(Succeeds(StartProcess([&] {
        const rlimit fullDisk{4, 4};
        std::signal(SIGXFSZ, SIG_IGN);
        return setrlimit(RLIMIT_FSIZE, &fullDisk) == 0 && !use.Lock(ScratchPath(L"b")) &&
               !use.Locked() && use.Locked(ScratchPath(L"b"));
    })));
}

TEST(FileUse, AHolderTakesNoMarkWrittenSinceForItsOwn) {
    const CString file = ScratchPath(L"model.dat");
    std::optional<CKorvaFileUse> first(std::in_place);
    ASSERT_TRUE(first->Lock(file));
    EXPECT_TRUE(first->Unlock(file));
    CKorvaFileUse second;
    ASSERT_FALSE(second.Locked(file));
    ASSERT_TRUE(second.Lock(file));
    EXPECT_TRUE(first->Locked(file));
    EXPECT_FALSE(second.Locked(file));
    first.reset();
    EXPECT_TRUE(CKorvaFileUse().Locked(file));

    // Written over in place, the same file is another's mark too.
    const std::string theirs = "Locked at: 09:00 on 01/02/27\r\nBy: anna\r\nFrom: pc\r\n";
    WriteFile(Native(file + L".lok"), theirs);
    EXPECT_TRUE(second.Locked(file));
    second.Release();
    EXPECT_EQ(ReadFile(Native(file + L".lok")), theirs);
}

/// Lets everyone reach a folder and write in it.
void ShareWithEveryone(const fs::path& folder) {
    fs::permissions(folder, fs::perms::all);
    constexpr fs::perms kPass = fs::perms::others_exec;
    for (fs::path above = folder; above != above.root_path(); above = above.parent_path()) {
        if ((fs::status(above).permissions() & kPass) == fs::perms::none) {
            fs::permissions(above, kPass, fs::perm_options::add);
        }
    }
}

TEST(FileUse, AMarkThatAnotherUserWritesAfterAClean_upIsTheirs) {
    if (geteuid() != 0) GTEST_SKIP() << "only the superuser can act as another user";
    ShareWithEveryone(ScratchFolder());
    const CString file = ScratchPath(L"model.dat");
    CKorvaFileUse mine;
    ASSERT_TRUE(mine.Lock(file));
    fs::remove(Native(file + L".lok"));
    ASSERT_TRUE(Succeeds(StartProcess([&] {
        // Never destroyed, as by a program that is still running.
        return setgid(kOtherUser) == 0 && setuid(kOtherUser) == 0 &&
               (new CKorvaFileUse)->Lock(file);
    })));
    const CString theirs = FormatString(L"%u", kOtherUser);
    EXPECT_EQ(mine.UserName(file), theirs);
    EXPECT_TRUE(mine.Locked(file));
    mine.Release();
    EXPECT_EQ(CKorvaFileUse().UserName(file), theirs);
}

TEST(FileUse, AFileLargerThanAMarkCanBeIsReadAsNone) {
    const CString file = ScratchPath(L"a");
    const fs::path mark = ScratchFolder() / "a.lok";
    const std::string lines = "when\r\nBy: Anna Berg\r\nFrom: pc\r\n";
    constexpr std::size_t kLargest = 4096;
    const CKorvaFileUse use;
    WriteFile(mark, lines + std::string(kLargest - lines.size(), ' '));
    EXPECT_EQ(use.UserName(file), L"Anna Berg");
    WriteFile(mark, lines + std::string(kLargest + 1 - lines.size(), ' '));
    EXPECT_EQ(use.UserInfo(file) + use.UserName(file) + use.ComputerName(file), L"");

    fs::resize_file(mark, std::uintmax_t{256} << 20);  // sparse: it takes no room on the disk
    EXPECT_EQ(use.UserInfo(file) + use.UserName(file) + use.ComputerName(file), L"");
    EXPECT_TRUE(use.Locked(file));
}

}  // namespace
}  // namespace Korva::Testing
