#include <csignal>

#include <sys/file.h>

#include "kvutil/platform/private/FileAccess.h"
#include "tests/environment/EnvironmentSupport.h"

namespace Korva::Testing {
namespace {

TEST(FileLock, DoesNotStayWithAChildThatWasForkedMeanwhile) {
    const fs::path file = ScratchFolder() / "lock";
    const auto isFree = [&] {
        return flock(Platform::OpenRegularFile(file.c_str()).Number(), LOCK_EX | LOCK_NB) == 0;
    };

    std::optional<Platform::FileLock> lock(file);
    const pid_t child = StartProcess([] { return pause() == 0; });
    EXPECT_FALSE(isFree());
    lock.reset();
    EXPECT_TRUE(isFree());
    kill(child, SIGKILL);
    Succeeds(child);
}

}  // namespace
}  // namespace Korva::Testing
