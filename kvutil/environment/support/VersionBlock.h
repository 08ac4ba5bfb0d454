#pragma once

#include "kvutil/Export.h"
#include "kvutil/environment/support/VersionBase.h"
#include "kvutil/platform/CString.h"

namespace Vesk {

/// The version block of the module that the host named at start-up. It is read by the library's
/// start-up and dropped by its shut-down.
class KVUTIL_API CVersionBlock : public CVersionBase {
public:
    CVersionBlock() = delete;

    /// False when the module has no version block.
    static bool initialise();
    static void terminate();

    /// True until a block has been read, so a module without one counts as a pre-release.
    static const bool& IsPrerelease();

    /// A text that has been read once is still answered after `terminate`.
    static CString GetStringValue(const CString& name);
    static CString GetCompanyName();
    static CString GetProductName();

private:
    static bool m_bInitialised;
};

}  // namespace Vesk
