#include "kvutil/environment/support/SupportLog.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "kvutil/environment/support/BaseUtil.h"
#include "kvutil/environment/support/Locator.h"
#include "kvutil/environment/support/SystemInfo.h"
#include "kvutil/environment/support/private/LogFolder.h"
#include "kvutil/environment/support/private/LogLine.h"
#include "kvutil/environment/support/private/TextFileBytes.h"
#include "kvutil/platform/Assertion.h"
#include "kvutil/platform/Exception.h"
#include "kvutil/platform/Path.h"
#include "kvutil/platform/Time.h"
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
std::optional<std::vector<CString>> g_pendingHeader;

CString Stamp(const CTime& time) {
    return time.FormatGmt(L"%Y%m%d%H%M%S");
}

/// How the names of a module's working logs start until the machine is started again.
CString CurrentLogPrefix(const CString& module) {
    return module + L"." + Stamp(GetSystemStartTime());
}

bool IsDigits(std::wstring_view text) {
    return !text.empty() &&
           std::ranges::all_of(text, [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

/// Whether `name` has the form of a working log of `module`: "<module>.<stamp>_<stamp>_<id>.log".
/// Case counts, as it does in every name on disk, and no other program's log has that form.
bool IsWorkingLogOf(std::wstring_view name, std::wstring_view module) {
    constexpr std::size_t kStampLength = 14;
    constexpr std::wstring_view kExtension = L".log";
    // The final log "<module>.log" is shorter: its point and that of the extension are one.
    const std::size_t shortest = module.size() + 1 + kExtension.size();
    if (name.size() < shortest || !name.starts_with(module) || name[module.size()] != L'.' ||
        !name.ends_with(kExtension)) {
        return false;
    }
    std::wstring_view rest = name.substr(module.size() + 1, name.size() - shortest);
    for (int stamp = 0; stamp < 2; ++stamp) {
        if (rest.size() <= kStampLength || !IsDigits(rest.substr(0, kStampLength)) ||
            rest[kStampLength] != L'_') {
            return false;
        }
        rest.remove_prefix(kStampLength + 1);
    }
    return IsDigits(rest);
}

/// Whether a write that failed for this reason may succeed a few milliseconds later: a lock or a
/// lease that another program holds for a moment. A full disk, a missing right, another user's
/// file or a process out of file descriptors stays so for longer than a caller can wait.
bool CanClearSoon(int reason) {
    constexpr std::errc kPassing[] = {
        std::errc::interrupted,
        std::errc::resource_unavailable_try_again,
        std::errc::device_or_resource_busy,
    };
    return std::ranges::find(kPassing, std::errc(reason)) != std::end(kPassing);
}

/// The reason for a failure that was just seen: never 0, which would read as success.
int FailureReason() {
    return errno != 0 ? errno : EIO;
}

/// Gives 0, or the reason why the line was not written.
int TryAppendLogLine(const CString& path, const CString& line) {
    const std::lock_guard lock(g_writeMutex);
    Platform::Descriptor file =
        Platform::OpenOwnFile(Platform::ToNativePath(path), Platform::WriteMode::Append);
    if (!file.IsOpen()) return FailureReason();

    std::vector<CString> lines;
    const bool isNew = file.IsEmpty();
    if (isNew) {
        // Made once, however often the file cannot take it.
        if (!g_pendingHeader) g_pendingHeader = WriteSystemInfoHeader();
        lines = *g_pendingHeader;
    }
    lines.push_back(line);
    if (!file.Append(TextFileBytes(lines, isNew)) || !file.Close()) return FailureReason();
    if (isNew) g_pendingHeader.reset();
    return 0;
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
    AppendLogLine(path, text, [] { std::this_thread::sleep_for(kPauseBetweenAttempts); });
}

int AppendLogLine(const CString& path, const CString& text, const RetryPause& pause) {
    const CString line = CString(text).TrimRight(L'\n');
    for (int attempt = 1;; ++attempt) {
        const int reason = TryAppendLogLine(path, line);
        if (reason == 0 || !CanClearSoon(reason) || attempt == kWriteAttempts) return attempt;
        pause();
    }
}

void DeleteOldLogs() {
    const CString module = ModuleFileName();
    const CString currentPrefix = CurrentLogPrefix(module) + L"_";
    const auto isOld = [&](const CString& name) {
        return IsWorkingLogOf(name.str(), module.str()) &&
               !name.str().starts_with(currentPrefix.str());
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
    {
        // The next file describes the system as it is then.
        const std::lock_guard lock(g_writeMutex);
        g_pendingHeader.reset();
    }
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
