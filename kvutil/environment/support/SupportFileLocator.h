#pragma once

#include <map>

#include "kvutil/Export.h"
#include "kvutil/environment/support/VeskInstallationIdentification.h"
#include "kvutil/platform/CString.h"

namespace Vesk::Support::File {

/// Sub-folders of the program's root, which an administrator can move elsewhere through the
/// machine's registry.
class KVUTIL_API CRedirections {
public:
    /// The folder that a sub-folder such as "HelpDocs\" is redirected to, if that exists; else the
    /// root followed by `subfolder`. The first answer for a name, in whatever case, stands for
    /// good.
    const CString& Locate(const CString& subfolder);

    /// The key of this product's redirections under `HKEY_LOCAL_MACHINE`.
    CString RedirectionKey() const;

private:
    std::map<CString, CString> m_cache;  // by the name in lower case
    CString m_base;
    Installation::CIdentification m_identity;
};

}  // namespace Vesk::Support::File

/// The process's redirections, which live from their first use until the library is unloaded.
KVUTIL_API Vesk::Support::File::CRedirections& GetRedirections();

/// The folder that a value of the machine's registry names, with a separator at its end. Empty
/// unless both the value and the folder exist.
KVUTIL_API CString ReadRedirection(const CString& keyPath, const CString& name);
