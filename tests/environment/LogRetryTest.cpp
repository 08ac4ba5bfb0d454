#include <csignal>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "kvutil/environment/support/private/LogLine.h"
#include "tests/environment/EnvironmentSupport.h"

namespace Korva::Testing {
namespace {

constexpr int kMostAttempts = 100;

/// The attempts that one line takes, in a process whose files cannot grow past `limit` bytes.
int AttemptsAt(const CString& log, rlim_t limit = RLIM_INFINITY) {
    const pid_t writer = fork();
    if (writer == 0) {
        const rlimit size{limit, RLIM_INFINITY};
        std::signal(SIGXFSZ, SIG_IGN);
        int pauses = 0;
        const int attempts = setrlimit(RLIMIT_FSIZE, &size) == 0
                                 ? AppendLogLine(log, L"line é", [&] { ++pauses; })
                                 : 0;
        // The exit status tells the parent.
        _exit(attempts == pauses + 1 ? attempts : 0);
    }
    int status = 0;
    waitpid(writer, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SupportLogRetry, AFullDiskOrAnotherUsersFileIsGivenUpAtTheFirstAttempt) {
    const CString log = ScratchPath(L"host.log");
    ASSERT_EQ(AttemptsAt(log), 1);
    const std::uintmax_t size = fs::file_size(Native(log));
    EXPECT_EQ(AttemptsAt(log, size + 7), 1);  // in the middle of a character
    EXPECT_EQ(fs::file_size(Native(log)), size);

    if (lchown(Native(log).c_str(), kOtherUser, kOtherUser) != 0) {
        fs::permissions(Native(log), fs::perms::owner_read);
    }
    EXPECT_EQ(AttemptsAt(log), 1);
    EXPECT_EQ(fs::file_size(Native(log)), size);
}

TEST(SupportLogRetry, AFileThatAnotherProgramHoldsForAMomentIsTriedAgain) {
    const CString log = ScratchPath(L"host.log");
    ASSERT_EQ(AttemptsAt(log), 1);
    int ready[2] = {};
    ASSERT_EQ(pipe(ready), 0);
    // A lease: the system keeps writers away until its holder lets go, or a timeout passes.
    const pid_t holder = StartProcess([&] {
        std::signal(SIGIO, SIG_IGN);
        const int file = open(Native(log).c_str(), O_RDONLY);
        const char held = fcntl(file, F_SETLEASE, F_RDLCK) == 0 ? 'y' : 'n';
        return write(ready[1], &held, 1) == 1 && pause() == 0;
    });
    char held = 'n';
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    const int attempts = held == 'y' ? AttemptsAt(log) : 0;
    kill(holder, SIGKILL);
    Succeeds(holder);
    if (held != 'y') GTEST_SKIP() << "this file system takes no leases";
    EXPECT_EQ(attempts, kMostAttempts);
    EXPECT_EQ(AttemptsAt(log), 1) << "once the holder has let go";
}

}  // namespace
}  // namespace Korva::Testing
