/*
 * Reads, replaces, locks and maps whole files, and answers questions about access. `ReadWholeFile`
 * and `MappedFile` open their file through `OpenRegularFile`, and `ReplaceFile` joins the helpers
 * for ownership, permissions and syncing into one ordered sequence. Failures come back as false,
 * an empty result or a `Descriptor` that is not open. Several functions skip the check for the
 * latter, because the system call that follows fails on -1 anyway.
 */
#include "kvutil/platform/private/FileAccess.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <tuple>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Korva::Platform {
namespace {

// Less the process's umask.
constexpr mode_t kNewFolderPermissions = 0777;

mode_t Mode(fs::perms permissions) {
    return static_cast<mode_t>(permissions & fs::perms::mask);
}

bool HasAccess(const fs::path& path, int rights) {
    // AT_EACCESS asks for the effective user, whose rights count when a file is opened; the plain
    // check would use the real one.
    return faccessat(AT_FDCWD, path.c_str(), rights, AT_EACCESS) == 0;
}

/// As far as the process is allowed to: only the superuser can give a file away.
void CopyOwnership(const struct stat& from, const Descriptor& to, mode_t allowed) {
    std::ignore = fchown(to.Number(), from.st_uid, from.st_gid);
    // ACCESSPERMS drops the set-user-ID, set-group-ID and sticky bits, so a replaced file does not
    // hand them on.
    fchmod(to.Number(), from.st_mode & ACCESSPERMS & allowed);
}

void AddPermissions(const Descriptor& file, fs::perms permissions, mode_t allowed) {
    struct stat status {};
    if (fstat(file.Number(), &status) != 0) return;
    // `allowed` is applied last and wins over what is granted: 0640 with 0004 added is 0644, and
    // within 0660 that is 0640 again.
    fchmod(file.Number(), ((status.st_mode & ACCESSPERMS) | Mode(permissions)) & allowed);
}

/// Makes the names in the folder that holds `path` last, as syncing a file makes its bytes last.
/// False only when the system says that they may be lost; a folder that cannot be opened for it,
/// or a file system that keeps its names in another way, is no such failure.
bool SyncFolderOf(const fs::path& path) {
    // A bare file name has no parent path and lies in the current folder.
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const Descriptor descriptor(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!descriptor.IsOpen() || fsync(descriptor.Number()) == 0) return true;
    constexpr std::array kLost = {EIO, ENOSPC, EDQUOT};
    return std::find(kLost.begin(), kLost.end(), errno) == kLost.end();
}

}  // namespace

bool IsFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

bool MayRead(const fs::path& path) {
    return HasAccess(path, R_OK);
}

bool MayWrite(const fs::path& path) {
    // Making a file in a folder takes the right to search it as well as to write to it.
    return HasAccess(path, IsFolder(path) ? W_OK | X_OK : W_OK);
}

bool IsMarkedReadOnly(fs::perms permissions) {
    constexpr auto kWrite =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    return (permissions & kWrite) == fs::perms::none;
}

Descriptor OpenRegularFile(const char* path) {
    // O_NONBLOCK keeps the open from waiting for a pipe's writer, and O_NOCTTY keeps a terminal
    // from becoming the process's own. The type is then checked on the open file, so it is that of
    // the file that will be read.
    Descriptor file(open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status {};
    if (fstat(file.Number(), &status) != 0 || !S_ISREG(status.st_mode)) return Descriptor();
    return file;
}

std::optional<FileIdentity> IdentityOf(const Descriptor& file) {
    struct stat status {};
    if (fstat(file.Number(), &status) != 0) return std::nullopt;
    constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
    return FileIdentity{
        .device = static_cast<std::uint64_t>(status.st_dev),
        .inode = static_cast<std::uint64_t>(status.st_ino),
        .modified = status.st_mtim.tv_sec * kNanosecondsPerSecond + status.st_mtim.tv_nsec,
    };
}

std::optional<std::string> ReadWholeFile(const fs::path& path, std::size_t maxSize) {
    return ReadToEnd(OpenRegularFile(path.c_str()), maxSize);
}

std::optional<std::string> ReadToEnd(const Descriptor& file, std::size_t maxSize) {
    if (!file.IsOpen()) return std::nullopt;

    std::string bytes;
    std::array<char, 4096> buffer{};
    // A file of exactly `maxSize` bytes gets one more read, which finds the end and returns. One
    // byte more ends the loop with none.
    while (bytes.size() <= maxSize) {
        const ssize_t count = read(file.Number(), buffer.data(), buffer.size());
        if (count == 0) return bytes;
        if (count > 0) bytes.append(buffer.data(), static_cast<std::size_t>(count));
        if (count < 0 && errno != EINTR) break;
    }
    return std::nullopt;
}

bool ReplaceFile(const fs::path& path, std::string_view bytes, const fs::path& temporary,
                 fs::perms granted, fs::perms allowed, FileIdentity* written) {
    struct stat old {};
    // `lstat` looks at a link itself, so a link counts as something other than a regular file.
    const bool exists = lstat(path.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) return false;

    // Clears what an interrupted run may have left. O_EXCL then insists on a new file, as the mode
    // given to `open` has no effect on an existing one.
    unlink(temporary.c_str());
    const mode_t allowedMode = Mode(allowed);
    Descriptor file(open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                         Mode(kDefaultFilePermissions) & allowedMode));
    if (!file.IsOpen()) return false;
    // Ownership and permissions are settled while the file is still empty, before any of the bytes
    // can be read by others.
    if (exists) CopyOwnership(old, file, allowedMode);
    AddPermissions(file, granted, allowedMode);

    // The bytes must be on the disk before the rename, or a power cut could leave the name with an
    // incomplete file.
    const bool isWritten = file.Write(bytes) && fsync(file.Number()) == 0;
    // Taken after the last write, so the time is final, and before `Close`, which gives up the
    // descriptor.
    const std::optional<FileIdentity> identity = isWritten ? IdentityOf(file) : std::nullopt;
    const bool replaced =
        identity && file.Close() && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!replaced) {
        unlink(temporary.c_str());
        return false;
    }
    if (written != nullptr) *written = *identity;
    // The rename has happened by now: if this gives false, `path` already holds the new bytes and
    // `written` is filled in.
    return SyncFolderOf(path);
}

FileLock::FileLock(const fs::path& path, fs::perms permissions) {
    constexpr int kFlags = O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    // Network file systems lock only what is open for writing, but the file may be another user's.
    m_file = Descriptor(open(path.c_str(), O_RDWR | kFlags, Mode(permissions)));
    if (!m_file.IsOpen()) {
        m_file = Descriptor(open(path.c_str(), O_RDONLY | kFlags, Mode(permissions)));
    }
    // `flock` also fails on a file that did not open. Closing on failure is what lets `IsHeld`
    // test just for an open file.
    if (TEMP_FAILURE_RETRY(flock(m_file.Number(), LOCK_EX)) != 0) m_file.Close();
}

FileLock::~FileLock() {
    // Closing is not enough: a child that another thread has forked meanwhile would keep the lock.
    if (IsHeld()) flock(m_file.Number(), LOCK_UN);
}

bool MakeFolder(const fs::path& path, const fs::perms* permissions) {
    const mode_t mode = permissions ? static_cast<mode_t>(*permissions) : kNewFolderPermissions;
    // A folder that already exists counts as success and keeps its permissions, even if others
    // were asked for.
    if (mkdir(path.c_str(), mode) != 0) return IsFolder(path);
    if (permissions == nullptr) return true;

    // `mkdir` takes the umask off: 0775 under a umask of 022 gives 0755. Setting the mode again
    // restores the 0775.
    const Descriptor folder(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    return fchmod(folder.Number(), mode) == 0;
}

MappedFile::MappedFile(const char* path) {
    const Descriptor file = OpenRegularFile(path);
    struct stat status {};
    if (fstat(file.Number(), &status) != 0) return;

    const auto size = static_cast<std::size_t>(status.st_size);
    // The mapping outlasts the descriptor, which closes on return. An empty file cannot be mapped,
    // so `m_bytes` stays empty and the destructor has nothing to unmap.
    const void* start = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file.Number(), 0);
    if (start != MAP_FAILED) m_bytes = {static_cast<const char*>(start), size};
}

MappedFile::~MappedFile() {
    if (!m_bytes.empty()) munmap(const_cast<char*>(m_bytes.data()), m_bytes.size());
}

}  // namespace Korva::Platform
