#include "kvutil/environment/FileUse.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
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

/// Three short lines take far less; a larger file is not a mark.
constexpr std::size_t kMaxMarkSize = 4096;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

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

struct Mark {
    Platform::FileIdentity identity;
    std::string text;
};

/// The file under a mark's name, if it is a regular file small enough to be a mark. Never waits for
/// a pipe of that name.
std::optional<Mark> ReadMark(const CString& path) {
    const Platform::Descriptor file =
        Platform::OpenRegularFile(Platform::ToNativePath(path).c_str());
    const std::optional<Platform::FileIdentity> identity = Platform::IdentityOf(file);
    std::optional<std::string> text =
        identity ? Platform::ReadToEnd(file, kMaxMarkSize) : std::nullopt;
    if (!text) return std::nullopt;
    return Mark{*identity, std::move(*text)};
}

std::vector<CString> ReadLockLines(const CString& file) {
    const std::optional<Mark> mark = ReadMark(LockPath(file));
    std::vector<CString> lines;
    std::string_view text = mark ? std::string_view(mark->text) : std::string_view();
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        if (end < text.size() && line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(Platform::FromUtf8(line));
        text.remove_prefix(std::min(end + 1, text.size()));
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
    const std::string text = LockText();
    Platform::FileIdentity identity;
    const bool written = !error && Platform::ReplaceFile(mark, text, DraftPath(mark),
                                                         kReadableByAll, fs::perms::all, &identity);
    const Written newMark{identity.device, identity.inode, identity.modified, text};
    if (m_held && IsSameFile(mark, m_lockPath)) {
        // The old mark stays, but it may be another's by now.
        if (written) m_mark = newMark;
        m_held = written || IsOwnMark(m_lockPath);
        return written;
    }

    Release();
    m_lockPath = Platform::FromNativePath(mark);
    m_held = written;
    m_mark = written ? newMark : Written();
    return m_held;
}

void CKorvaFileUse::Release() {
    if (IsOwnMark(m_lockPath)) RemoveFile(m_lockPath);
    m_held = false;
}

bool CKorvaFileUse::Unlock(const CString& file) {
    return RemoveFile(LockPath(file));
}

bool CKorvaFileUse::Locked(const CString& file) const {
    const CString mark = LockPath(file);
    return !IsOwnMark(mark) && FileExists(mark);
}

bool CKorvaFileUse::IsOwnMark(const CString& path) const {
    if (!m_held) return false;
    const std::optional<Mark> mark = ReadMark(path);
    return mark && Written{mark->identity.device, mark->identity.inode, mark->identity.modified,
                           mark->text} == m_mark;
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
