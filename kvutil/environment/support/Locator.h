#pragma once

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

/// The folders and files that the library can name. `ShellFolder` says where the system's are.
enum ELocation : int {
    LOCATION_DIRS = 0,     ///< not a location: the folders follow
    LOCATION_DIR_PROGRAM,  ///< of the start-up module
    LOCATION_DIR_ROOT,     ///< the same, or the one above it if its name ends with "Components"
    LOCATION_DIR_HELPDOCS,
    LOCATION_DIR_DOMAINSETTINGS,
    LOCATION_DIR_TEMP,
    LOCATION_DIR_USERAPPDATA,
    LOCATION_DIR_LOCALAPPDATA,
    LOCATION_DIR_USERKORVADATA,
    LOCATION_DIR_LOCALKORVADATA,
    LOCATION_DIR_USERSKARVELLDATA,
    LOCATION_DIR_COMMONFILESKORVA,
    LOCATION_DIR_COMMONW6432KORVA,
    LOCATION_DIR_COMMONFILESX86KORVA,
    LOCATION_DIR_WINDOWS,
    LOCATION_DIR_SYSTEM,
    LOCATION_DIR_COMMONFILES,
    LOCATION_DIR_PROGRAMFILES,
    LOCATION_DIR_COMMONAPPDATA,
    LOCATION_DIR_COMMONKORVADATA,
    LOCATION_DIR_DOCUMENTS,

    LOCATION_FILES = 21,  ///< not a location: the files follow
    LOCATION_FILE_HELP,
    LOCATION_FILE_WORKINGLOG,
    LOCATION_FILE_FINALLOG,
    LOCATION_FILE_LOG,  ///< the log that is written, which is the working log
    /// The start-up module. Its first request fixes it for good, and one made before start-up fixes
    /// it as the executable.
    LOCATION_FILE_MODULE,
    LOCATION_FILE_DOMAINSETTINGS,
    LOCATION_FILE_STANDARDSETTINGS,
};

/// The absolute path of an `ELocation`, which need not exist; a folder's ends with a separator.
/// Empty when there is none.
KVUTIL_API CString GetLocation(int where);

/// The first of TEMP, TMP and the system's temporary folder that can be written; else empty.
KVUTIL_API CString GetTempFolder();

/// The first that exists of the remote-configurable "Domain Settings", the site's network folder,
/// and "DomainSettings" one and two levels above the root. If none does, the last of them. A path
/// with a drive letter, as the network folder has, never exists on this system.
KVUTIL_API CString GetDomainSettingsFolder();

/// The name of the start-up module's file, without its folder.
KVUTIL_API CString ModuleFileName();
