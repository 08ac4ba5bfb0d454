#include "kvutil/environment/support/BaseUtil.h"

#include <algorithm>
#include <system_error>

#include "kvutil/environment/support/Prerelease.h"
#include "kvutil/platform/Assertion.h"
#include "kvutil/platform/Characters.h"
#include "kvutil/platform/Path.h"
#include "kvutil/platform/Wildcard.h"
#include "kvutil/platform/private/FileAccess.h"
#include "kvutil/platform/private/SpecialFolders.h"
#include "kvutil/platform/private/System.h"

namespace fs = std::filesystem;
using namespace Korva::Platform;

namespace {

struct SpecialFolder {
    int csidl;
    fs::path (*find)();
};

constexpr SpecialFolder kSpecialFolders[] = {
    {CSIDL_PERSONAL, UserDocumentsFolder},
    {CSIDL_APPDATA, UserConfigFolder},
    {CSIDL_LOCAL_APPDATA, UserDataFolder},
    {CSIDL_COMMON_APPDATA, MachineConfigFolder},
    {CSIDL_WINDOWS, SystemRootFolder},
    {CSIDL_SYSTEM, SystemLibraryFolder},
    {CSIDL_PROGRAM_FILES, ProgramsFolder},
    {CSIDL_PROGRAM_FILES_COMMON, MachineDataFolder},
    {CSIDL_PROGRAM_FILES_COMMONX86, MachineDataFolder},
};

bool EndsWithSeparator(const CString& text) {
    return !text.IsEmpty() && IsPathSeparator(text.str().back());
}

CString WithoutTrailingSeparator(const CString& path) {
    return EndsWithSeparator(path) ? path.Left(path.GetLength() - 1) : path;
}

int NameStart(const CString& path) {
    const int afterDrive = DriveLetter(path) != 0 ? 2 : 0;
    return std::max({afterDrive, path.ReverseFind(L'/') + 1, path.ReverseFind(L'\\') + 1});
}

}  // namespace

CString WithTrailingBackslash(const CString& text) {
    return EndsWithSeparator(text) ? text : text + kPathSeparator;
}

CString FileNameWithExtension(const CString& path, const CString& extensionToDrop) {
    const CString name = path.Mid(NameStart(path));
    const CString title = FileTitle(path);
    return name == title + extensionToDrop ? title : name;
}

CString DriveAndFolder(const CString& path) {
    return path.Left(NameStart(path));
}

wchar_t DriveLetter(const CString& path) {
    const bool hasDrive = path.Mid(1, 1) == L":" && IsLetter(path[0]);
    return hasDrive ? path[0] : 0;
}

CString FileTitle(const CString& path) {
    const CString name = path.Mid(NameStart(path));
    const int point = name.ReverseFind(L'.');
    return point < 0 ? name : name.Left(point);
}

CString ParentFolder(const CString& path) {
    return DriveAndFolder(WithoutTrailingSeparator(path));
}

CString LongPathName(const CString& path) {
    std::error_code error;
    if (fs::exists(fs::status(ToNativePath(path), error))) return path;
    WriteDiagnosticTrace(L"*** Failed to obtain long path length (%s).\n", ErrorText(error));
    return {};
}

CString FullPath(const CString& path) {
    std::error_code error;
    const fs::path full =
        path.IsEmpty() ? fs::current_path(error) : fs::absolute(ToNativePath(path), error);
    return error ? path : FromNativePath(full.lexically_normal());
}

CString ShellFolder(int csidl, bool trailingBackslash) {
    const auto* folder = std::ranges::find(kSpecialFolders, csidl, &SpecialFolder::csidl);
    const CString path = folder != std::end(kSpecialFolders) ? FromNativePath(folder->find()) : L"";
    KV_ASSERT_AS(!path.IsEmpty(), L"bValid && _T(\"Unable to obtain shell special folder\")");
    return trailingBackslash && !path.IsEmpty() ? WithTrailingBackslash(path) : path;
}

void ListFiles(const CString& pattern, std::set<CString>& paths) {
    for (const CString& path : FindFiles(pattern)) {
        paths.insert(FullPath(path));
    }
}

bool FolderExists(const CString& path) {
    return MayRead(ToNativePath(path));
}

bool FileExists(const CString& path) {
    return OpenRegularFile(ToNativePath(path).c_str()).IsOpen();
}

bool FileExistsForWrite(const CString& path) {
    std::error_code error;
    return fs::is_regular_file(ToNativePath(path), error) && MayWrite(ToNativePath(path));
}

bool IsFolderWritable(const CString& path) {
    return IsFolder(ToNativePath(path)) && MayWrite(ToNativePath(path));
}

bool VeskFile::RecursiveCreateDirectory(CString path, const fs::perms* permissions) {
    if (IsFolder(ToNativePath(path))) return true;

    path = WithoutTrailingSeparator(path);
    const CString parent = DriveAndFolder(path);
    if (path.IsEmpty() || (parent == path && !EndsWithSeparator(path))) return false;  // a drive
    return (parent.IsEmpty() || RecursiveCreateDirectory(parent, permissions)) &&
           MakeFolder(ToNativePath(path), permissions);
}
