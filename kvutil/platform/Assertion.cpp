#include "kvutil/platform/Assertion.h"

#include <atomic>
#include <csignal>
#include <fstream>
#include <mutex>
#include <string>

namespace {

constinit std::atomic<Korva::Platform::AssertionReporter> g_reporter = nullptr;
constinit std::mutex g_trapMutex;

/// A debugger stops even at a signal that is ignored. A tracer that is no debugger passes the
/// signal on, which would otherwise end the process.
void BreakIntoDebugger() {
    const std::lock_guard lock(g_trapMutex);
    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGTRAP, &ignore, &previous);
    std::raise(SIGTRAP);
    sigaction(SIGTRAP, &previous, nullptr);
}

}  // namespace

bool AssertionsEnabled() {
    return g_reporter.load() != nullptr;
}

bool DebuggerAttached() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("TracerPid:")) return line.find_first_of("123456789") != line.npos;
    }
    return false;
}

namespace Korva::Platform {

void EnableAssertionChecks(AssertionReporter reporter) {
    g_reporter = reporter;
}

void FailAssertion(const wchar_t* sourceFile, int line, const wchar_t* expression) {
    if (const AssertionReporter report = g_reporter) report(sourceFile, line, expression);
    if (DebuggerAttached()) BreakIntoDebugger();
}

}  // namespace Korva::Platform
