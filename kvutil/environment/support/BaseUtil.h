#pragma once

#include <filesystem>
#include <set>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

// Paths, files and folders. Both '\' and '/' separate the parts of a path, and a letter and a colon
// at its start are its drive. Nothing here throws.

/// The text with a separator at its end. One that has to be added is '/'.
KVUTIL_API CString WithTrailingBackslash(const CString& text);

/// The file's name, without its extension only if that is exactly `extensionToDrop` (".txt", say).
KVUTIL_API CString FileNameWithExtension(const CString& path, const CString& extensionToDrop = {});

/// All that comes before the file's name.
KVUTIL_API CString DriveAndFolder(const CString& path);

/// Zero for a path without a drive.
KVUTIL_API wchar_t DriveLetter(const CString& path);

/// The file's name up to its last point.
KVUTIL_API CString FileTitle(const CString& path);

/// The folder that holds a file or a folder, with its separator.
KVUTIL_API CString ParentFolder(const CString& path);

/// Names have no short form here, so this is the path itself; or empty if nothing is there.
KVUTIL_API CString LongPathName(const CString& path);

/// The absolute path, without "." and ".." and with '/' as its separator. Links are not resolved.
KVUTIL_API CString FullPath(const CString& path);

/// The special folders that the library knows.
enum : int {
    CSIDL_PERSONAL = 5,                  ///< the user's documents
    CSIDL_APPDATA = 26,                  ///< XDG_CONFIG_HOME
    CSIDL_LOCAL_APPDATA = 28,            ///< XDG_DATA_HOME
    CSIDL_COMMON_APPDATA = 35,           ///< the first of XDG_CONFIG_DIRS
    CSIDL_WINDOWS = 36,                  ///< /usr
    CSIDL_SYSTEM = 37,                   ///< /usr/lib
    CSIDL_PROGRAM_FILES = 38,            ///< /opt
    CSIDL_PROGRAM_FILES_COMMON = 43,     ///< the first of XDG_DATA_DIRS
    CSIDL_PROGRAM_FILES_COMMONX86 = 44,  ///< the same
};

/// The path of a special folder. Empty, after a failed assertion, when there is none.
KVUTIL_API CString ShellFolder(int csidl, bool trailingBackslash);

/// Adds the full paths of the files and folders that fit a wildcard pattern.
KVUTIL_API void ListFiles(const CString& pattern, std::set<CString>& paths);

/// Whether the path can be read. Beware that a file counts too.
KVUTIL_API bool FolderExists(const CString& path);

/// Whether it is a file that can be read, or written.
KVUTIL_API bool FileExists(const CString& path);
KVUTIL_API bool FileExistsForWrite(const CString& path);

/// Whether it is a folder in which files can be made.
KVUTIL_API bool IsFolderWritable(const CString& path);

namespace VeskFile {

/// Creates a folder and those above it, with `permissions` if they are given. True if the folder is
/// there afterwards.
KVUTIL_API bool RecursiveCreateDirectory(CString path,
                                         const std::filesystem::perms* permissions = nullptr);

}  // namespace VeskFile
