#include <csignal>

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
    WriteFile(Native(file + L".lok"), "old mark");
    EXPECT_TRUE(Succeeds(StartProcess([&] {
        const rlimit fullDisk{4, 4};
        std::signal(SIGXFSZ, SIG_IGN);
        return setrlimit(RLIMIT_FSIZE, &fullDisk) == 0 && !use.Lock(file) && use.Locked();
    })));
    EXPECT_EQ(ReadFile(Native(file + L".lok")), "old mark");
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
}

}  // namespace
}  // namespace Korva::Testing
