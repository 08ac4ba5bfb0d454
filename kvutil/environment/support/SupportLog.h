#pragma once

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

// The files of the support log. Each process writes a working log of its own, which can replace the
// module's final log at shut-down. Nothing is written, moved or deleted through a link.

/// "Korva Diagnostics" in the temporary folder, with a separator at its end.
KVUTIL_API CString DiagnosticsFolder();

/// Creates that folder if need be; an assertion fails if it cannot.
KVUTIL_API void EnsureDiagnosticsFolder();

/// "<module>.<machine's start>_<first request>_<process id>.log" in that folder, with the times in
/// UTC. The first answer for a module stands for good. Throws as `GetSystemStartTime` does.
KVUTIL_API CString WorkingLogPath(const CString& moduleFileName);

/// "<module>.log" in that folder. The first answer for a module stands for good.
KVUTIL_API CString FinalLogPath(const CString& moduleFileName);

/// Appends the text, less its trailing line feeds, as one line; a new file gets the system
/// information first. A line that cannot be written is dropped whole, so the next one starts a line
/// of its own. It is dropped at once when the disk is full or the file or folder is not this
/// user's to write; only a passing failure, such as a lock that another program holds for a
/// moment, is tried again, for up to about a second.
KVUTIL_API void AppendLogLine(const CString& path, const CString& text);

/// Deletes the start-up module's working logs from before the machine was last started: files of
/// this user named exactly "<module>.<stamp>_<stamp>_<id>.log", the module's name in the same case.
/// No other log goes, such as "<module>.<other name>.log" of another program.
KVUTIL_API void DeleteOldLogs();

// These act on this process's working log, if there is one.
KVUTIL_API void DeleteWorkingLog();
KVUTIL_API void PromoteWorkingLog();
