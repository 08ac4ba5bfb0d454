#include "kvutil/platform/Assertion.h"

#include <atomic>
#include <csignal>
#include <fstream>
#include <string>

namespace {

constinit std::atomic<Korva::Platform::AssertionReporter> g_reporter = nullptr;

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
    if (DebuggerAttached()) std::raise(SIGTRAP);
}

}  // namespace Korva::Platform
