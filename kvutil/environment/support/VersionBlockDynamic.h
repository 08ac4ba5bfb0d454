#pragma once

#include <memory>

#include "kvutil/Export.h"
#include "kvutil/environment/support/VersionBase.h"
#include "kvutil/platform/CString.h"

namespace Vesk {

/// The version block of any file. An object that is not valid fails an assertion when it is asked
/// for anything, and answers an empty text or no numbers.
class KVUTIL_API CVersionBlockDynamic : public CVersionBase {
public:
    explicit CVersionBlockDynamic(const CString& path);
    ~CVersionBlockDynamic() override;

    const bool& IsValid() const { return m_bValid; }

    CString GetStringValue(const CString& name) const;
    Version GetFileVersion() const;
    Version GetProductVersion() const;

private:
    std::unique_ptr<const Block> m_pVersionBuffer;
    bool m_bValid;
    mutable StringCache m_strings;
};

}  // namespace Vesk
