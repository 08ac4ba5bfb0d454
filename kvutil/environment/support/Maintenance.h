#pragma once

#include <memory>

#include "kvutil/Export.h"
#include "kvutil/environment/support/VeskInstallationIdentification.h"
#include "kvutil/platform/CString.h"
#include "kvutil/platform/Module.h"

// Start-up and shut-down, on one thread. A host normally has `Korva::KvUtil::CStartupController` do
// them, and calls them itself only to have crash dumps or a final log.

/// Keeps the host's name and module and reads the module's version block. Starts the diagnostics if
/// that is a pre-release, has no block, or the user's switch "DebugStartup" is on; the switch
/// "AssertStartup" turns on assertion reports alone. `keepLog` is for `SetKeepLog`, afterwards.
KVUTIL_API void InitialiseLibrary(const CString& applicationName, HMODULE module,
                                  bool installCrashDumpFilter, bool keepLog);

/// Undoes that, except that assertion reports stay on. The library can be initialised again.
KVUTIL_API void TerminateLibrary();

/// Empty and null while the library is not initialised.
KVUTIL_API const CString& GetApplicationName();
KVUTIL_API const HMODULE& GetCurrentModule();

/// The identity of the start-up module's installation, from its first request until shut-down.
KVUTIL_API std::shared_ptr<Vesk::Installation::CIdentification> GetInstallationIdentification();

/// That identity's product name; empty if it is not valid.
KVUTIL_API CString GetIdentificationProductName();

/// Installs a new `Vesk::CMiniDumper`, in place of an earlier one, until shut-down.
KVUTIL_API void CreateMiniDumper();
