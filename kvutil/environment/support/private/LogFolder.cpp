#include "kvutil/environment/support/private/LogFolder.h"

#include <filesystem>

#include "kvutil/environment/support/BaseUtil.h"
#include "kvutil/platform/Path.h"

namespace fs = std::filesystem;

CString LogFolderIn(const CString& temporaryFolder) {
    const CString parent = temporaryFolder.IsEmpty() ? L"" : WithTrailingBackslash(temporaryFolder);
    return WithTrailingBackslash(parent + L"Korva Diagnostics");
}

bool CreateLogFolder(const CString& folder) {
    constexpr fs::perms kShared = fs::perms::all | fs::perms::sticky_bit;
    std::error_code error;
    const fs::path parent = Korva::Platform::ToNativePath(ParentFolder(folder));
    const bool isShared = fs::status(parent, error).permissions() == kShared;
    return VeskFile::RecursiveCreateDirectory(folder, isShared ? &kShared : nullptr);
}
