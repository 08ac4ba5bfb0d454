#include "kvutil/environment/FileUse.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "kvutil/environment/UserIdentity.h"
#include "kvutil/environment/support/BaseUtil.h"
#include "kvutil/platform/File.h"
#include "kvutil/platform/Path.h"
#include "kvutil/platform/Time.h"
#include "kvutil/platform/Unicode.h"
#include "kvutil/platform/private/FileAccess.h"
#include "kvutil/platform/private/System.h"

namespace fs = std::filesystem;

namespace Korva {
namespace {

constexpr std::size_t kUserLine = 1;
constexpr std::size_t kComputerLine = 2;

/// A mark that another user cannot read is no mark to them.
constexpr fs::perms kReadableByAll =
    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;

CString LockPath(const CString& file) {
    return file + L".lok";
}

std::string LockText() {
    const CTime now = CTime::GetCurrentTime();
    return Platform::ToUtf8(FormatString(L"Locked at: %s on %s\r\nBy: %s\r\nFrom: %s\r\n",
                                         now.Format(L"%X").Left(5), now.Format(L"%x"),
                                         GetUserNameW(), GetComputerNameW()));
}

/// A name beside the mark that no other writer uses, on this computer or another.
fs::path DraftPath(const fs::path& mark) {
    const CString name = FormatString(L".lok-%s-%u", Platform::HostName(), Platform::ThreadId());
    return mark.parent_path() / Platform::ToNativePath(name);
}

bool RemoveFile(const CString& path) {
    const fs::path file = Platform::ToNativePath(path);
    std::error_code error;
    return !fs::is_directory(fs::symlink_status(file, error)) && fs::remove(file, error);
}

bool IsSameFile(const fs::path& path, const CString& other) {
    std::error_code error;
    const fs::path otherPath = Platform::ToNativePath(other);
    return path == otherPath || fs::equivalent(path, otherPath, error);
}

std::vector<CString> ReadLockLines(const CString& file) {
    std::vector<CString> lines;
    if (!FileExists(LockPath(file))) return lines;  // opening a pipe of that name would block
    try {
        CStdioFile mark(LockPath(file), CFile::modeRead);
        for (CString line; mark.ReadString(line);) {
            lines.push_back(line);
        }
    } catch (CException* error) {
        error->Delete();
    }
    return lines;
}

/// A line of the mark, without its label.
CString ReadLockField(const CString& file, std::size_t index) {
    const std::vector<CString> lines = ReadLockLines(file);
    return index < lines.size() ? lines[index].Mid(lines[index].Find(L' ') + 1) : CString();
}

}  // namespace

CKorvaFileUse::~CKorvaFileUse() {
    Release();
}

bool CKorvaFileUse::Lock(const CString& file) {
    // Absolute, so that the right file is removed after a change of the working folder.
    std::error_code error;
    const fs::path mark = fs::absolute(Platform::ToNativePath(LockPath(file)), error);

    // Written beside the mark and renamed over it, so that a failure leaves the old one.
    const bool written =
        !error && Platform::ReplaceFile(mark, LockText(), DraftPath(mark), kReadableByAll);
    if (m_held && IsSameFile(mark, m_lockPath)) return written;

    Release();
    m_lockPath = Platform::FromNativePath(mark);
    m_held = written;
    return m_held;
}

void CKorvaFileUse::Release() {
    if (std::exchange(m_held, false)) RemoveFile(m_lockPath);
}

bool CKorvaFileUse::Unlock(const CString& file) {
    return RemoveFile(LockPath(file));
}

bool CKorvaFileUse::Locked(const CString& file) const {
    const CString mark = LockPath(file);
    const bool isOwn = m_held && IsSameFile(Platform::ToNativePath(mark), m_lockPath);
    return !isOwn && FileExists(mark);
}

CString CKorvaFileUse::UserInfo(const CString& file) const {
    CString info;
    for (const CString& line : ReadLockLines(file)) {
        info += line + L'\n';
    }
    return info;
}

CString CKorvaFileUse::UserName(const CString& file) const {
    return ReadLockField(file, kUserLine);
}

CString CKorvaFileUse::ComputerName(const CString& file) const {
    return ReadLockField(file, kComputerLine);
}

}  // namespace Korva
