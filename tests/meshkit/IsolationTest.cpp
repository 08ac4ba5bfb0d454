/*
 * Runs a helper program through RunIsolated and checks that its answer comes back intact, that
 * failed work yields an empty result, and that a program that cannot serve throws instead. The
 * request text selects how the helper behaves.
 */
#include <csignal>
#include <system_error>

#include <sys/wait.h>

#include "meshkit/platform/Isolation.h"
#include "tests/support/TestSupport.h"

namespace Korva::MeshKit::Platform {
namespace {

using namespace std::chrono_literals;

std::optional<std::string> Ask(std::string_view request, std::chrono::seconds time = 60s) {
    return RunIsolated(ISOLATED_PROGRAM, request, time);
}

TEST(Isolation, ReturnsTheAnswerAndLeavesNoOutputOrChild) {
    const std::string large(300'000, '\0');
    testing::internal::CaptureStdout();
    const auto answer = Ask(large);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(answer == large);
    // A result of -1 means no child exists at all; 0 would mean one still running, and a process
    // id one left uncollected.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
}

TEST(Isolation, WorkThatFailsOrNeverEndsGivesNothing) {
    EXPECT_FALSE(Ask("abort"));
    EXPECT_FALSE(Ask("throw"));
    EXPECT_FALSE(Ask("loop", 1s));
}

TEST(Isolation, AnInterruptMeantForTheHostDoesNotEndTheWork) {
    EXPECT_EQ(Ask("interrupt"), "interrupt");
}

TEST(Isolation, AProgramThatDoesNotStartIsAnErrorRatherThanFailedWork) {
    EXPECT_THROW(RunIsolated("/no/such/program", "", 60s), std::system_error);
    EXPECT_THROW(RunIsolated("/bin/false", "", 60s), std::system_error);
}

TEST(Isolation, WorksInAHostThatIgnoresOrCollectsItsChildren) {
    // In both cases the child's exit status may be gone before RunIsolated can wait for it. The
    // plus turns the lambda into a function pointer, giving both list entries one type.
    for (const auto handler : {SIG_IGN, +[](int) { waitpid(-1, nullptr, WNOHANG); }}) {
        const auto previous = std::signal(SIGCHLD, handler);
        EXPECT_EQ(Ask("done"), "done");
        EXPECT_FALSE(Ask("abort"));
        std::signal(SIGCHLD, previous);
    }
}

}  // namespace
}  // namespace Korva::MeshKit::Platform
