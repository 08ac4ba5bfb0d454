#include "kvutil/environment/support/SupportLog.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "kvutil/environment/support/BaseUtil.h"
#include "kvutil/environment/support/Locator.h"
#include "kvutil/environment/support/SystemInfo.h"
#include "kvutil/environment/support/TextFiles.h"
#include "kvutil/environment/support/private/LogFolder.h"
#include "kvutil/platform/Assertion.h"
#include "kvutil/platform/Characters.h"
#include "kvutil/platform/Exception.h"
#include "kvutil/platform/Path.h"
#include "kvutil/platform/Time.h"
#include "kvutil/platform/Wildcard.h"
#include "kvutil/platform/private/Folder.h"
#include "kvutil/platform/private/System.h"

namespace fs = std::filesystem;
namespace Platform = Korva::Platform;

namespace {

constexpr int kWriteAttempts = 100;
constexpr std::chrono::milliseconds kPauseBetweenAttempts(10);

std::mutex g_pathsMutex;
std::map<CString, CString> g_workingLogs;
std::map<CString, CString> g_finalLogs;

// Recursive, because a check that fails while the header is made is logged too.
std::recursive_mutex g_writeMutex;

CString Stamp(const CTime& time) {
    return time.FormatGmt(L"%Y%m%d%H%M%S");
}

/// How the names of a module's working logs start until the machine is started again.
CString CurrentLogPrefix(const CString& module) {
    return module + L"." + Stamp(GetSystemStartTime());
}

bool StartsWithNoCase(const CString& text, const CString& prefix) {
    return Platform::EqualsNoCase(text.Left(prefix.GetLength()), prefix);
}

bool TryAppendLogLine(const CString& path, const CString& line) {
    const std::lock_guard lock(g_writeMutex);
    try {
        std::vector<CString> lines;
        if (!FileExistsForWrite(path)) lines = WriteSystemInfoHeader();
        lines.push_back(line);
        AppendLines(path, lines);
        return true;
    } catch (CException* error) {
        error->Delete();
        return false;
    }
}

fs::path LogFile(ELocation log) {
    return Platform::ToNativePath(GetLocation(log));
}

}  // namespace

CString DiagnosticsFolder() {
    return LogFolderIn(GetLocation(LOCATION_DIR_TEMP));
}

void EnsureDiagnosticsFolder() {
    const bool exists = CreateLogFolder(DiagnosticsFolder());
    KV_ASSERT_AS(exists, L"VeskFile::RecursiveCreateDirectory(sDirectory)");
}

CString WorkingLogPath(const CString& moduleFileName) {
    const std::lock_guard lock(g_pathsMutex);
    CString& path = g_workingLogs[moduleFileName];
    if (path.IsEmpty()) {
        path.Format(L"%s%s_%s_%u.log", DiagnosticsFolder(), CurrentLogPrefix(moduleFileName),
                    Stamp(CTime::GetCurrentTime()), Platform::ProcessId());
    }
    return path;
}

CString FinalLogPath(const CString& moduleFileName) {
    const std::lock_guard lock(g_pathsMutex);
    CString& path = g_finalLogs[moduleFileName];
    if (path.IsEmpty()) path = DiagnosticsFolder() + moduleFileName + L".log";
    return path;
}

void AppendLogLine(const CString& path, const CString& text) {
    const CString line = CString(text).TrimRight(L'\n');
    for (int attempt = 0; attempt < kWriteAttempts && !TryAppendLogLine(path, line); ++attempt) {
        std::this_thread::sleep_for(kPauseBetweenAttempts);
    }
}

void DeleteOldLogs() {
    const CString module = ModuleFileName();
    const CString currentPrefix = CurrentLogPrefix(module);
    const auto isOld = [&](const CString& name) {
        return Platform::MatchesWildcard(name, L"*.log") && StartsWithNoCase(name, module + L".") &&
               !StartsWithNoCase(name, currentPrefix) &&
               !Platform::EqualsNoCase(name, module + L".log");
    };

    const auto folder = Platform::Folder::Holding(Platform::ToNativePath(DiagnosticsFolder()));
    for (const Platform::FolderItem& item : folder.List()) {
        if (item.isOwn && !item.isFolder && isOld(Platform::FromNativePath(item.name))) {
            // Another process of this module may be doing the same.
            const bool isGone = folder.Remove(item) || !folder.Find(item.name);
            KV_ASSERT_AS(isGone, L"::DeleteFile(sLogPath)");
        }
    }
}

void DeleteWorkingLog() {
    const fs::path log = LogFile(LOCATION_FILE_WORKINGLOG);
    const auto folder = Platform::Folder::Holding(log);
    if (const auto item = folder.Find(log.filename())) folder.Remove(*item);
}

void PromoteWorkingLog() {
    const fs::path workingLog = LogFile(LOCATION_FILE_WORKINGLOG);
    const auto folder = Platform::Folder::Holding(workingLog);
    if (!folder.Find(workingLog.filename())) return;

    const bool moved =
        folder.Rename(workingLog.filename(), LogFile(LOCATION_FILE_FINALLOG).filename());
    KV_ASSERT_AS(moved, L"::MoveFile(sWorkingLog, sFinalLog)");
}
