/*
 * Turns location numbers into absolute paths. `GetLocation` has `Resolve` pick the raw path and
 * then normalises it; many cases call `GetLocation` again for the folder they build on, until a
 * system folder, the environment or the start-up module ends the chain. The module's path is the
 * one result kept here; the others are worked out anew at each request, so they can change while
 * the program runs. A new case must not depend on itself through that recursion.
 */
#include "kvutil/environment/support/Locator.h"

#include <mutex>
#include <optional>
#include <vector>

#include "kvutil/environment/support/BaseUtil.h"
#include "kvutil/environment/support/Maintenance.h"
#include "kvutil/environment/support/Prerelease.h"
#include "kvutil/environment/support/Registry.h"
#include "kvutil/environment/support/SupportFileLocator.h"
#include "kvutil/environment/support/SupportLog.h"
#include "kvutil/platform/Assertion.h"
#include "kvutil/platform/Characters.h"
#include "kvutil/platform/Module.h"
#include "kvutil/platform/Path.h"
#include "kvutil/platform/private/MachineValues.h"
#include "kvutil/platform/private/SpecialFolders.h"
#include "kvutil/platform/private/System.h"

namespace Platform = Korva::Platform;

namespace {

constexpr const wchar_t* kMakerFolder = L"Korva";
constexpr const wchar_t* kNetworkDomainSettings = L"P:\\Program Files\\Korva\\DomainSettings";

// Recursive, because an assertion on the way to the module names the module in its report.
std::recursive_mutex g_moduleFileMutex;
// Not cleared by `TerminateLibrary`, so a second initialisation with another module still sees the
// first path.
std::optional<CString> g_moduleFile;

CString StartupModuleFile() {
    // The lock covers the test, the lookup and the copy that is returned, so no thread sees a
    // half-written path.
    const std::lock_guard lock(g_moduleFileMutex);
    if (!g_moduleFile) g_moduleFile = Platform::ModuleFileName(GetCurrentModule());
    return *g_moduleFile;
}

/// Empty if the location is, rather than a path in the working folder.
CString Within(ELocation folder, const wchar_t* name) {
    const CString path = GetLocation(folder);
    // No separator is added between the two, because `GetLocation` has already ended the folder
    // with one.
    return path.IsEmpty() ? path : path + name;
}

CString RootFolder() {
    // The separator belongs to the compared text because the program folder ends with one too.
    // "/opt/app/Components/" therefore matches, in any case of letters, and becomes
    // "/opt/app/Components/../"; "/opt/app/" is returned as it is.
    const CString components = CString(L"Components") + Platform::kPathSeparator;
    const CString folder = LongPathName(GetLocation(LOCATION_DIR_PROGRAM));
    const bool isComponents =
        Platform::EqualsNoCase(folder.Right(components.GetLength()), components);
    return isComponents ? folder + L"../" : folder;
}

CString Common64BitFolder() {
    CString folder;
    if (!ReadRegistryValue(HKEY_LOCAL_MACHINE, Platform::kProgramFoldersKey, L"CommonW6432Dir",
                           folder)) {
        // This location already includes the maker's folder, so nothing is appended as it is
        // below.
        return GetLocation(LOCATION_DIR_COMMONFILESKORVA);
    }
    return WithTrailingBackslash(folder) + kMakerFolder;
}

// Gives the path in raw form: it may be relative, contain ".." or lack the final separator, all of
// which `GetLocation` settles. Call `GetLocation` rather than this.
CString Resolve(int where) {
    // clang-format off
    switch (where) {
        case LOCATION_DIR_PROGRAM:             return DriveAndFolder(GetLocation(LOCATION_FILE_MODULE));
        case LOCATION_DIR_ROOT:                return RootFolder();
        case LOCATION_DIR_HELPDOCS:            return GetRedirections().Locate(L"HelpDocs/");
        case LOCATION_DIR_DOMAINSETTINGS:      return GetDomainSettingsFolder();
        case LOCATION_DIR_TEMP:                return GetTempFolder();
        case LOCATION_DIR_USERAPPDATA:         return ShellFolder(CSIDL_APPDATA, true);
        case LOCATION_DIR_LOCALAPPDATA:        return ShellFolder(CSIDL_LOCAL_APPDATA, true);
        case LOCATION_DIR_USERKORVADATA:       return Within(LOCATION_DIR_USERAPPDATA, kMakerFolder);
        case LOCATION_DIR_LOCALKORVADATA:      return Within(LOCATION_DIR_LOCALAPPDATA, kMakerFolder);
        case LOCATION_DIR_USERSKARVELLDATA:    return Within(LOCATION_DIR_USERAPPDATA, L"Skarvell");
        case LOCATION_DIR_COMMONFILESKORVA:    return Within(LOCATION_DIR_COMMONFILES, kMakerFolder);
        case LOCATION_DIR_COMMONW6432KORVA:    return Common64BitFolder();
        case LOCATION_DIR_COMMONFILESX86KORVA: return ShellFolder(CSIDL_PROGRAM_FILES_COMMONX86, true) + kMakerFolder;
        case LOCATION_DIR_WINDOWS:             return ShellFolder(CSIDL_WINDOWS, true);
        case LOCATION_DIR_SYSTEM:              return ShellFolder(CSIDL_SYSTEM, true);
        case LOCATION_DIR_COMMONFILES:         return ShellFolder(CSIDL_PROGRAM_FILES_COMMON, true);
        case LOCATION_DIR_PROGRAMFILES:        return ShellFolder(CSIDL_PROGRAM_FILES, true);
        case LOCATION_DIR_COMMONAPPDATA:       return ShellFolder(CSIDL_COMMON_APPDATA, true);
        case LOCATION_DIR_COMMONKORVADATA:     return Within(LOCATION_DIR_COMMONAPPDATA, kMakerFolder);
        case LOCATION_DIR_DOCUMENTS:           return ShellFolder(CSIDL_PERSONAL, true);
        case LOCATION_FILE_HELP:               return Within(LOCATION_DIR_HELPDOCS, L"Skarvell.hlp");
        // Both logs are named after the start-up module's file, so asking for a log path also
        // fixes the module for good.
        case LOCATION_FILE_WORKINGLOG:         return WorkingLogPath(ModuleFileName());
        case LOCATION_FILE_FINALLOG:           return FinalLogPath(ModuleFileName());
        case LOCATION_FILE_LOG:                return GetLocation(LOCATION_FILE_WORKINGLOG);
        case LOCATION_FILE_MODULE:             return StartupModuleFile();
        case LOCATION_FILE_DOMAINSETTINGS:     return Within(LOCATION_DIR_DOMAINSETTINGS, L"DomainSettings.txt");
        case LOCATION_FILE_STANDARDSETTINGS:   return GetRedirections().Locate(L"support/") + L"StandardSettings.txt";
    }
    // clang-format on
    KV_ASSERT(false);
    // Reached for the two marker values and for numbers outside the enumeration. `GetLocation`
    // passes the empty path on.
    return {};
}

// The order is the order of preference. The last two entries are added unconditionally, so the
// list is never empty, and `GetDomainSettingsFolder` relies on that when it takes the last one.
// With the root "/opt/app/", they are "/opt/app/../DomainSettings" and
// "/opt/app/../../DomainSettings".
std::vector<CString> DomainSettingsCandidates() {
    const CString root = GetLocation(LOCATION_DIR_ROOT);
    std::vector<CString> candidates;
    if (CString folder; ReadRemoteConfigurable(L"Domain Settings", folder)) {
        candidates.push_back(folder);
    }
    if (GetApplicationName() != Vesk::Installation::kSpecialProductName) {
        candidates.emplace_back(kNetworkDomainSettings);
    }
    candidates.push_back(root + L"../DomainSettings");
    candidates.push_back(root + L"../../DomainSettings");
    return candidates;
}

}  // namespace

CString GetLocation(int where) {
    KV_ASSERT_AS(where != LOCATION_DIRS && where != LOCATION_FILES,
                 L"(iWhere != LOCATION_DIRS) && (iWhere != LOCATION_FILES)");
    const CString path = Resolve(where);
    // Empty has to stay empty, since `Within` and other callers take it to mean that there is no
    // such location.
    if (path.IsEmpty()) return {};
    // The number alone decides whether a separator is added: LOCATION_DIR_DOCUMENTS is 20 and gets
    // one, LOCATION_FILE_HELP is 22 and does not. A new folder must therefore be numbered below
    // LOCATION_FILES, and a new file above it.
    return where < LOCATION_FILES ? WithTrailingBackslash(FullPath(path)) : FullPath(path);
}

CString GetTempFolder() {
    for (const CString& candidate :
         {Platform::EnvironmentVariable(L"TEMP"), Platform::EnvironmentVariable(L"TMP"),
          Platform::FromNativePath(Platform::SystemTemporaryFolder())}) {
        // Being writable is what counts: if TEMP names a read-only folder, TMP is tried next.
        if (IsFolderWritable(candidate)) return candidate;
    }
    return {};
}

CString GetDomainSettingsFolder() {
    const std::vector<CString> candidates = DomainSettingsCandidates();
    int index = 0;
    for (const CString& candidate : candidates) {
        // There are no drives here: "P:" would be whatever has that name in the working folder.
        const bool found = DriveLetter(candidate) == 0 && FolderExists(candidate);
        // Traced before the return, so the log shows the chosen candidate as well as those passed
        // over.
        WriteDiagnosticTrace(L"Testing for DomainSettings: %d: \"%s\", bFound = %d\n", index++,
                             candidate, found);
        if (found) return candidate;
    }
    // Nothing was found, so this path does not exist; callers get a name to report or create, not
    // an empty text.
    return candidates.back();
}

CString ModuleFileName() {
    // The file itself is not asked: an upgrade may have removed it while the program runs.
    return FileNameWithExtension(GetLocation(LOCATION_FILE_MODULE));
}
