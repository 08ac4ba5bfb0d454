/*
 * Carries diagnostic lines to the console and the log file, and turns failed assertions into such
 * lines. `WriteDiagnosticLine` is the common path: it stamps the time, echoes under a lock and
 * then appends to the log. Atomic switches let any thread see cheaply what is on, and per-thread
 * flags stop reporting and logging from re-entering themselves.
 */
#include "kvutil/environment/support/Prerelease.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

#include "kvutil/environment/support/GUIConsole.h"
#include "kvutil/environment/support/Locator.h"
#include "kvutil/environment/support/SupportLog.h"
#include "kvutil/environment/support/VersionBlock.h"
#include "kvutil/environment/support/private/AssertionReport.h"
#include "kvutil/environment/support/private/Registry.h"
#include "kvutil/platform/Time.h"
#include "kvutil/platform/private/Console.h"

using Vesk::CVersionBlock;

namespace {

constexpr std::size_t kMaxReportedFrames = 50;

std::atomic<bool> g_consoleEcho = false;
std::atomic<bool> g_logging = false;
std::atomic<bool> g_keepLog = true;

std::mutex g_consoleMutex;
std::unique_ptr<Vesk::CGUIConsole> g_console;

// One flag for each thread, so a report on one thread does not suppress that of another.
thread_local bool t_reporting = false;
thread_local bool t_writingLog = false;

/// Reporting and logging call code that makes checks and writes traces itself. This runs `work`
/// unless the thread is already inside it.
template <class Work>
void UnlessBusy(bool& busy, const Work& work) {
    // If the flag was already set, it is left alone: the outer call owns it and clears it, even
    // when `work` throws.
    if (std::exchange(busy, true)) return;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{busy};
    work();
}

void SetConsole(std::unique_ptr<Vesk::CGUIConsole> console) {
    const std::lock_guard lock(g_consoleMutex);
    // The switch and the pointer change under one lock, so they agree whenever the lock is free.
    g_consoleEcho = console != nullptr;
    g_console = std::move(console);
}

void Echo(const CString& line) {
    const std::lock_guard lock(g_consoleMutex);
    // Tested again under the lock, since the console may have gone after the caller looked at the
    // switch. The mutex is not recursive, so nothing called from here may write a diagnostic line.
    if (g_console == nullptr) return;
    g_console->Write(line);
    DebugOutput(line);
}

bool ReadStartupSwitch(const CString& company, const CString& product, const wchar_t* name) {
    return ReadRegistryNumber(HKEY_CURRENT_USER, L"Software\\" + company + L"\\" + product, name) ==
           1;
}

}  // namespace

void StartDiagnostics() {
    // Must precede switching the log on, or it would delete lines already written to the new log.
    DeleteWorkingLog();
    if (!ConsoleEnabled()) SetConsole(std::make_unique<Vesk::CGUIConsole>());
    g_logging = true;
    EnableAssertions();
    if (g_keepLog) DeleteOldLogs();
}

void StopDiagnostics() {
    SetConsole(nullptr);
    // Off before the log is promoted, so that later lines do not begin another working log.
    g_logging = false;
    if (g_keepLog) PromoteWorkingLog();
}

bool LoggingEnabled() {
    return g_logging;
}

bool ConsoleEnabled() {
    return g_consoleEcho;
}

void SetKeepLog(bool keepLog) {
    g_keepLog = keepLog;
}

void EnableAssertions() {
    Korva::Platform::EnableAssertionChecks(AssertionFailure);
}

void AssertionFailure(const wchar_t* sourceFile, int line, const wchar_t* expression) {
    // Taken outside the lambda, so the trace does not include the frames of the reporting code
    // below.
    const Vesk::CStackWalker stack;
    UnlessBusy(t_reporting, [&] {
        const AssertionReport report(sourceFile, line, expression, stack, kMaxReportedFrames);
        report.ShowMessageBox();
        WriteDiagnosticLine(report.Summary());
        WriteDiagnosticLine(report.StackTrace() + L'\n');  // the host's own output may follow
    });
}

void WriteDiagnosticLine(const CString& text) {
    if (!LoggingEnabled() && !ConsoleEnabled()) return;

    const CString line = CTime::GetCurrentTime().Format(L"[%H:%M:%S] ") + text;
    Echo(line);
    if (!LoggingEnabled()) return;
    // Finding the folder and path may itself write traces. Such a nested line is still echoed, but
    // not logged, which ends the recursion.
    UnlessBusy(t_writingLog, [&] {
        EnsureDiagnosticsFolder();
        AppendLogLine(GetLocation(LOCATION_FILE_LOG), line);
    });
}

void DebugOutput(const CString& text) {
    if (DebuggerAttached()) Korva::Platform::WriteToDebugger(text);
}

bool ReadDebugStartup(const CString& company, const CString& product) {
    return ReadStartupSwitch(company, product, L"DebugStartup");
}

bool ReadAssertStartup(const CString& company, const CString& product) {
    return ReadStartupSwitch(company, product, L"AssertStartup");
}

bool IsDebugStartup() {
    return ReadDebugStartup(CVersionBlock::GetCompanyName(), CVersionBlock::GetProductName());
}

bool IsAssertStartup() {
    return ReadAssertStartup(CVersionBlock::GetCompanyName(), CVersionBlock::GetProductName());
}
