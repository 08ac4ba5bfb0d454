#pragma once

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

namespace Vesk {

/// The console that echoes the support log. It is no window, but the process's standard output.
class KVUTIL_API CGUIConsole {
public:
    CGUIConsole();
    virtual ~CGUIConsole();

    /// Writes the text as it is, in UTF-8.
    void Write(const CString& text) const;

private:
    bool m_bConsole;
};

}  // namespace Vesk
