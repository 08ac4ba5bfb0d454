#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "kvutil/platform/private/Descriptor.h"

namespace Korva::Platform {

/// An item of a folder. A link is described as itself, not as what it leads to.
struct FolderItem {
    std::string name;
    bool isFolder = false;
    bool isReadOnly = false;
    bool isOwn = false;  ///< it belongs to the user of this process
    std::chrono::sys_time<std::chrono::microseconds> lastWrite;
};

enum class WriteMode { Append, Overwrite };

/// An open folder, for work in places where other users can write too. Its items are reached by
/// name and never through a link, whatever is renamed or planted meanwhile. Every operation on a
/// folder that did not open fails.
class Folder {
public:
    /// Does not open if `path` itself is a link; the folders above it may be. Allocates nothing.
    static Folder OpenUnlessLink(const char* path);

    /// Does not open if any link on the way belongs to another ordinary user.
    static Folder OpenThroughTrustedLinks(const std::filesystem::path& path);

    /// The folder that holds the file `path`, as by `OpenUnlessLink`.
    static Folder Holding(const std::filesystem::path& path);

    bool IsOpen() const { return m_descriptor.IsOpen(); }

    /// In no particular order, without "." and "..".
    std::vector<FolderItem> List() const;
    std::optional<FolderItem> Find(const std::string& name) const;
    Folder Subfolder(const std::string& name) const;

    /// Removes a file, a link or an empty folder.
    bool Remove(const FolderItem& item) const;
    bool Rename(const std::string& from, const std::string& to) const;

    /// Opens a file for writing, or creates it for this user's eyes only. Refuses anything but a
    /// regular file of this user that has no other name; the reason is in `errno`. Allocates
    /// nothing.
    Descriptor OpenOwnFile(const char* name, WriteMode mode) const;

private:
    explicit Folder(Descriptor descriptor) : m_descriptor(std::move(descriptor)) {}

    Descriptor m_descriptor;
};

/// `Folder::OpenOwnFile` in the folder that holds `path`.
Descriptor OpenOwnFile(const std::filesystem::path& path, WriteMode mode);

}  // namespace Korva::Platform
