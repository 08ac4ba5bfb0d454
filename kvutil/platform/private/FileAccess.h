#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "kvutil/platform/private/Descriptor.h"

/// Whole files and access rights. Nothing here throws or waits for the other end of a pipe.
namespace Korva::Platform {

/// What a new file may have, less the umask, where nothing else is asked for.
inline constexpr std::filesystem::perms kDefaultFilePermissions{0666};

bool IsFolder(const std::filesystem::path& path);

// Whether the process has the right; to write to a folder is to make files in it.
bool MayRead(const std::filesystem::path& path);
bool MayWrite(const std::filesystem::path& path);

/// Whether nobody has the permission to write. The superuser could still, but should not.
bool IsMarkedReadOnly(std::filesystem::perms permissions);

/// Not open unless `path` is a regular file that can be read. Allocates nothing.
Descriptor OpenRegularFile(const char* path);

/// Tells one file from another that later takes its name, even where the system gives the new one
/// the number of the old: the device, the number and the time of the last change of its bytes.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t modified = 0;  ///< in nanoseconds

    bool operator==(const FileIdentity&) const = default;
};

/// None if the file is not open.
std::optional<FileIdentity> IdentityOf(const Descriptor& file);

/// The bytes from the position of an open file to its end; none if they cannot be read or there
/// are more than `maxSize`. Reads no more than a few KiB beyond `maxSize`.
std::optional<std::string> ReadToEnd(const Descriptor& file, std::size_t maxSize);

/// The bytes of a regular file; none if it cannot be read or is longer than `maxSize`.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::size_t maxSize);

/// Writes `temporary` and renames it to `path`, so that `path` holds its old bytes or the new ones
/// whenever the process may be killed. A file that is replaced hands on its permissions, and those
/// in `granted` are added whatever the umask; none outside `allowed` are ever given, not even for a
/// moment. False if `path` is anything but a regular file, a link included. The folder is synced
/// too, so that the new bytes are there after a power cut once this has given true. `written`, if
/// given, receives the identity of the new file.
bool ReplaceFile(const std::filesystem::path& path, std::string_view bytes,
                 const std::filesystem::path& temporary,
                 std::filesystem::perms granted = std::filesystem::perms::none,
                 std::filesystem::perms allowed = std::filesystem::perms::all,
                 FileIdentity* written = nullptr);

/// The exclusive lock on a file, against other threads as well as other processes.
class FileLock {
public:
    /// Creates the file if need be, with `permissions` less the umask, and waits for the lock.
    explicit FileLock(const std::filesystem::path& path,
                      std::filesystem::perms permissions = kDefaultFilePermissions);
    ~FileLock();

    bool IsHeld() const { return m_file.IsOpen(); }

private:
    Descriptor m_file;
};

/// Creates one folder, with exactly `permissions` if they are given. True if it is there
/// afterwards.
bool MakeFolder(const std::filesystem::path& path, const std::filesystem::perms* permissions);

/// The bytes of a regular file, mapped into memory; empty if it cannot be read. Allocates nothing.
class MappedFile {
public:
    explicit MappedFile(const char* path);
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    std::string_view Bytes() const { return m_bytes; }

private:
    std::string_view m_bytes;
};

}  // namespace Korva::Platform
