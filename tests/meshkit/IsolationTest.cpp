#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "meshkit/platform/Isolation.h"
#include "tests/support/TestSupport.h"

namespace Korva::MeshKit::Platform {
namespace {

using namespace std::chrono_literals;

TEST(Isolation, ReturnsTheResultAndKeepsOutputAndStateFromTheHost) {
    const std::string large(300'000, '\0');
    int state = 0;
    testing::internal::CaptureStdout();
    const auto result = RunIsolated(
        [&] {
            ++state;
            std::puts("noise");
            std::fflush(stdout);
            return large;
        },
        60s);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(result == large);
    EXPECT_EQ(state, 0);
}

TEST(Isolation, WorkThatFailsOrNeverEndsGivesNothing) {
    EXPECT_FALSE(RunIsolated([]() -> std::string { std::abort(); }, 60s));
    EXPECT_FALSE(RunIsolated([]() -> std::string { throw 3; }, 60s));
    EXPECT_FALSE(RunIsolated(
        [] {
            for (volatile bool forever = true; forever;) {
            }
            return std::string();
        },
        0s));
}

TEST(Isolation, WorksInAHostThatIgnoresItsChildren) {
    const auto previous = std::signal(SIGCHLD, SIG_IGN);
    EXPECT_EQ(RunIsolated([] { return std::string("done"); }, 60s), "done");
    std::signal(SIGCHLD, previous);
}

}  // namespace
}  // namespace Korva::MeshKit::Platform
