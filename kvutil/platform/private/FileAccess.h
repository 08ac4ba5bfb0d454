#pragma once

#include <cstddef>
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

/// The bytes of a regular file; none if it cannot be read or is longer than `maxSize`.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::size_t maxSize);

/// Writes `temporary` and renames it to `path`, so that `path` holds its old bytes or the new ones
/// whenever the process may be killed. A file that is replaced hands on its permissions, and those
/// in `granted` are added whatever the umask; none outside `allowed` are ever given, not even for a
/// moment. False if `path` is anything but a regular file, a link included.
bool ReplaceFile(const std::filesystem::path& path, std::string_view bytes,
                 const std::filesystem::path& temporary,
                 std::filesystem::perms granted = std::filesystem::perms::none,
                 std::filesystem::perms allowed = std::filesystem::perms::all);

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
