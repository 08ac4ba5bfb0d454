#include "kvutil/environment/private/LogFile.h"

#include <chrono>
#include <utility>

#include "kvutil/environment/support/private/LogFolder.h"
#include "kvutil/platform/Path.h"
#include "kvutil/platform/Time.h"
#include "kvutil/platform/Unicode.h"
#include "kvutil/platform/private/Folder.h"
#include "kvutil/platform/private/System.h"

namespace Platform = Korva::Platform;

namespace Debugging {
namespace {

constexpr int kLinesPerFile = 1024;
constexpr int kMaxTempFolderLength = 4095;
constexpr const wchar_t* kNameStamp = L"%Y%m%d_%H%M%S";

/// The local time in that format, a separator and the milliseconds.
CString Now(const wchar_t* format, wchar_t separator) {
    using namespace std::chrono;
    const auto now = floor<milliseconds>(system_clock::now().time_since_epoch());
    const auto whole = floor<seconds>(now);
    return FormatString(L"%s%c%03i", CTime(whole.count()).Format(format), separator,
                        static_cast<int>((now - whole).count()));
}

CString StartStamp() {
    const std::optional<CTime> start = Platform::BootTime();
    return start ? start->Format(kNameStamp) : L"unknown";
}

}  // namespace

cLogFile::cLogFile(E_LOGLEVEL level, FilenameChangedCallback callback, bool threadSafe)
    : m_threadSafe(threadSafe), m_level(level), m_callback(std::move(callback)) {
    const CString temporary = Platform::EnvironmentVariable(L"TMP");
    if (!temporary.IsEmpty() && temporary.GetLength() <= kMaxTempFolderLength) {
        m_folder = LogFolderIn(temporary);
        CreateLogFolder(m_folder);
    }
    openLogFile();
}

void cLogFile::setCallback(FilenameChangedCallback callback) {
    const auto guard = lock();
    m_callback = callback;
    if (callback) callback(openFileName().GetString());
}

void cLogFile::write(std::string_view entry) {
    const auto guard = lock();
    if (m_file.IsOpen() && m_linesLeft-- < 0) openLogFile();
    if (!m_file.IsOpen()) return;
    m_file.Append(Platform::ToUtf8(Now(L"%Y-%m-%d %H:%M:%S", L'.') + L'\t').append(entry));
}

std::unique_lock<std::recursive_mutex> cLogFile::lock() {
    return m_threadSafe ? std::unique_lock(m_mutex) : std::unique_lock(m_mutex, std::defer_lock);
}

void cLogFile::openLogFile() {
    m_fileName.Format(L"%s%s_%s_pid%i", m_folder, StartStamp(), Now(kNameStamp, L'_'),
                      Platform::ProcessId());
    m_file = Platform::OpenOwnFile(Platform::ToNativePath(m_fileName), Platform::WriteMode::Append);
    m_linesLeft = kLinesPerFile;

    // Copies, because the callback may replace itself or log enough to start another file.
    const FilenameChangedCallback callback = m_callback;
    if (callback) callback(openFileName().GetString());
}

CString cLogFile::openFileName() const {
    return m_file.IsOpen() ? m_fileName : CString();
}

}  // namespace Debugging
