#pragma once

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"
#include "kvutil/platform/Module.h"

namespace Korva::KvUtil {

/// Keeps the library initialised for as long as it lives:
///
///     int main() {
///         Korva::KvUtil::CStartupController library(L"Host", Korva::Platform::ExecutableModule());
///         ...
///
/// Controllers are counted, copies too. The first initialises the library and the last to go shuts
/// it down; the arguments of the others are ignored. Make and destroy them all on one thread.
class KVUTIL_API CStartupController {
public:
    /// `applicationName` names the host's settings. `module` is the start-up module, whose version
    /// block, name and folder the library goes by. One without a version block counts as a
    /// pre-release, which turns the diagnostics on; see docs/environment.md.
    CStartupController(const CString& applicationName, HINSTANCE module);
    CStartupController(const CStartupController& other);
    CStartupController& operator=(const CStartupController& other) = default;
    virtual ~CStartupController();
};

}  // namespace Korva::KvUtil
