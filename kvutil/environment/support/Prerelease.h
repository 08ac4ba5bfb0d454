#pragma once

#include "kvutil/Export.h"
#include "kvutil/platform/Assertion.h"
#include "kvutil/platform/CString.h"

// The library's own diagnostics: the support log, its echo on the console, and assertion reports.
// Start-up turns them on for a pre-release build. One thread starts and stops them; any may write.

/// Turns on the log, the echo and assertion reports, with a new working log. While logs are kept it
/// also deletes the module's logs from before the machine was last started.
KVUTIL_API void StartDiagnostics();

/// Turns off the log and the echo. While logs are kept, the working log becomes the final log.
KVUTIL_API void StopDiagnostics();

KVUTIL_API bool LoggingEnabled();
KVUTIL_API bool ConsoleEnabled();

/// Logs are kept from load until this says otherwise.
KVUTIL_API void SetKeepLog(bool keepLog);

/// Turns assertion checks on, for good.
KVUTIL_API void EnableAssertions();

/// Shows and logs the report of a failed check, with a stack trace. A check that fails while its
/// thread is making a report is not reported.
KVUTIL_API void AssertionFailure(const wchar_t* sourceFile, int line, const wchar_t* expression);

/// Writes the time and the text to the log and the console, as far as they are on.
KVUTIL_API void WriteDiagnosticLine(const CString& text);

/// `WriteDiagnosticLine` of a formatted text. Nothing is formatted while both are off.
template <class... Arguments>
void WriteDiagnosticTrace(const wchar_t* format, const Arguments&... arguments) {
    if (LoggingEnabled() || ConsoleEnabled())
        WriteDiagnosticLine(FormatString(format, arguments...));
}

/// Writes to the standard error if a debugger is attached.
KVUTIL_API void DebugOutput(const CString& text);

/// The user's switches "DebugStartup" and "AssertStartup" for a product. Only the number 1 is on.
KVUTIL_API bool ReadDebugStartup(const CString& company, const CString& product);
KVUTIL_API bool ReadAssertStartup(const CString& company, const CString& product);

/// The same for the product that the start-up module's version block names.
KVUTIL_API bool IsDebugStartup();
KVUTIL_API bool IsAssertStartup();
