#include "kvutil/platform/private/Folder.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <memory>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kvutil/platform/private/FileAccess.h"

namespace fs = std::filesystem;

namespace Korva::Platform {
namespace {

constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
constexpr uid_t kSuperuser = 0;
constexpr int kMaxLinks = 40;

/// Empty unless it is a link.
fs::path LinkTarget(const Descriptor& link) {
    std::array<char, PATH_MAX> target{};
    const ssize_t length = readlinkat(link.Number(), "", target.data(), target.size() - 1);
    return length > 0 ? target.data() : "";
}

/// Opens `path` from the folder `start`, name by name. Links are followed here and not by the
/// system, so that those in a link's target are checked too, and none can be swapped after its
/// check.
Descriptor WalkTrustedPath(int start, const fs::path& path, int& linksLeft) {
    Descriptor folder(openat(start, path.is_absolute() ? "/" : ".", kFolderFlags));
    for (const fs::path& name : path.relative_path()) {
        if (name.empty()) continue;
        Descriptor item(openat(folder.Number(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat status {};
        if (fstat(item.Number(), &status) != 0) return Descriptor();
        if (S_ISDIR(status.st_mode)) {
            folder = std::move(item);
            continue;
        }

        const bool isTrusted = status.st_uid == geteuid() || status.st_uid == kSuperuser;
        const fs::path target = isTrusted ? LinkTarget(item) : fs::path();
        if (target.empty() || --linksLeft < 0) return Descriptor();
        folder = WalkTrustedPath(folder.Number(), target, linksLeft);
    }
    return folder;
}

std::chrono::microseconds SinceEpoch(const timespec& time) {
    using namespace std::chrono;
    // A file's time can be set to anything; this keeps differences of times from overflowing.
    constexpr time_t kLimit = duration_cast<seconds>(microseconds::max()).count() / 4;
    return seconds(std::clamp(time.tv_sec, -kLimit, kLimit)) +
           duration_cast<microseconds>(nanoseconds(time.tv_nsec));
}

struct ListingCloser {
    void operator()(DIR* listing) const { closedir(listing); }
};

}  // namespace

Folder Folder::OpenUnlessLink(const char* path) {
    return Folder(Descriptor(open(path, kFolderFlags | O_NOFOLLOW)));
}

Folder Folder::OpenThroughTrustedLinks(const fs::path& path) {
    int linksLeft = kMaxLinks;
    return Folder(WalkTrustedPath(AT_FDCWD, path, linksLeft));
}

Folder Folder::Holding(const fs::path& path) {
    return OpenUnlessLink(path.has_parent_path() ? path.parent_path().c_str() : ".");
}

std::vector<FolderItem> Folder::List() const {
    const int number = openat(m_descriptor.Number(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (number < 0) return {};
    const std::unique_ptr<DIR, ListingCloser> listing(fdopendir(number));
    if (listing == nullptr) {
        close(number);
        return {};
    }

    std::vector<FolderItem> items;
    while (const dirent* entry = readdir(listing.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (auto item = Find(name)) items.push_back(std::move(*item));
    }
    return items;
}

std::optional<FolderItem> Folder::Find(const std::string& name) const {
    struct stat status {};
    if (fstatat(m_descriptor.Number(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return {};
    return FolderItem{
        .name = name,
        .isFolder = S_ISDIR(status.st_mode),
        .isReadOnly = IsMarkedReadOnly(static_cast<fs::perms>(status.st_mode & ACCESSPERMS)),
        .isOwn = status.st_uid == geteuid(),
        .lastWrite = decltype(FolderItem::lastWrite)(SinceEpoch(status.st_mtim)),
    };
}

Folder Folder::Subfolder(const std::string& name) const {
    return Folder(
        Descriptor(openat(m_descriptor.Number(), name.c_str(), kFolderFlags | O_NOFOLLOW)));
}

bool Folder::Remove(const FolderItem& item) const {
    return unlinkat(m_descriptor.Number(), item.name.c_str(), item.isFolder ? AT_REMOVEDIR : 0) ==
           0;
}

bool Folder::Rename(const std::string& from, const std::string& to) const {
    return renameat(m_descriptor.Number(), from.c_str(), m_descriptor.Number(), to.c_str()) == 0;
}

Descriptor Folder::OpenOwnFile(const char* name, WriteMode mode) const {
    constexpr int kFlags = O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    Descriptor file(openat(m_descriptor.Number(), name, kFlags, S_IRUSR | S_IWUSR));
    struct stat status {};
    if (!file.IsOpen() || fstat(file.Number(), &status) != 0) return Descriptor();

    if (!S_ISREG(status.st_mode) || status.st_uid != geteuid() || status.st_nlink > 1) {
        errno = EACCES;
        return Descriptor();
    }
    if (mode == WriteMode::Overwrite && ftruncate(file.Number(), 0) != 0) return Descriptor();
    return file;
}

Descriptor OpenOwnFile(const fs::path& path, WriteMode mode) {
    const Folder folder = Folder::Holding(path);
    return folder.IsOpen() ? folder.OpenOwnFile(path.filename().c_str(), mode) : Descriptor();
}

}  // namespace Korva::Platform
