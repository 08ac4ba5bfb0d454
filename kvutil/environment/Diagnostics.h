#pragma once

#include "kvutil/Export.h"
#include "kvutil/environment/Logging.h"
#include "kvutil/platform/CString.h"

namespace Debugging {

/// The host's own log, which has nothing to do with the library's support log.
///
/// Lines of UTF-8 go to a file in "Korva Diagnostics" under the folder that TMP names, or in the
/// working folder if TMP is not set; a new file is started about every thousand lines. The console
/// is the standard output, and shows every message whatever its level.
///
/// Before `initialize` and after `terminate`, everything does nothing and answers false or 0. Call
/// those two, `onIdle` and the switches on one thread. `function` is the caller's name, for the
/// log.
class KVUTIL_API cDiagnostics {
public:
    /// Opens the first file. The level and the two switches start as the user's preferences
    /// "DbgRepLogging", "DbgRepConsole" and "DbgRepAssert" for `application`. With `threadSafe`,
    /// any thread may log. A second call changes nothing. Always true.
    static bool initialize(CString application, FilenameChangedCallback callback = nullptr,
                           bool threadSafe = false);
    static void terminate();

    /// Logs the change, then makes it.
    static void setLogLevel(E_LOGLEVEL level);
    static E_LOGLEVEL getLogLevel();

    /// These take effect at the next `onIdle`.
    static void turnConsoleOn();
    static void turnConsoleOff();
    static void onIdle();

    /// Whether `verbose_assert` shows its report.
    static void turnAssertsOn();
    static void turnAssertsOff();

    /// The callback is called at once with the current file's name, or an empty one if the file
    /// could not be opened.
    static void setFilenameChangedCallback(FilenameChangedCallback callback);

    /// Logs a text as it is. A wide one is cut between characters to at most 1023 bytes, keeping a
    /// line feed at its end.
    static void log0(const char* function, E_LOGLEVEL level, const char* message);
    static void log0(const char* function, E_LOGLEVEL level, const wchar_t* message);

    /// Logs a formatted text, cut in the same way; a narrow one keeps a line feed if its format
    /// ends with one. In a wide format `%s` takes a wide text.
    static void log(const char* function, E_LOGLEVEL level, const char* format, ...);
    static void log(const char* function, E_LOGLEVEL level, const wchar_t* format, ...);

    /// `log` at `LOGLEVEL_TRACE`, the one level that also goes to a debugger.
    static void trace(const char* function, const char* format, ...);
    static void trace(const char* function, const wchar_t* format, ...);

    static void printToConsole(const char* text);

    /// Whether a debugger was attached at `initialize`.
    static bool isDebuggerPresent();
    /// Whether a trace would reach the file or a debugger.
    static bool isTraceLoggingEnabled();
    static bool isDiagnosticsDebugEnabled();

    /// Reports a failed assertion of the host's, with a stack trace: on the standard error if
    /// asserts are on, and as two traces. It does not break into a debugger.
    static void verbose_assert(const char* function, const CString& file, int line,
                               const CString& expression);
};

}  // namespace Debugging
