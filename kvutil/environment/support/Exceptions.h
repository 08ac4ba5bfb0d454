#pragma once

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"
#include "kvutil/platform/Exception.h"

namespace Vesk {

/// An exception that knows what was being done. Like every `CException` it is thrown as a pointer
/// to a new object, which the handler releases with `Delete`.
class KVUTIL_API CExceptionBase : public CException {
public:
    explicit CExceptionBase(CString context = {});

    bool GetErrorMessage(wchar_t* buffer, unsigned length,
                         unsigned* helpContext = nullptr) const override;

    /// Extends or replaces `text`, which starts as "Error : ". False if there is no description.
    virtual bool GetDescription(CString& text) const = 0;

protected:
    CString m_sContext;
};

class KVUTIL_API CGenericException : public CExceptionBase {
public:
    explicit CGenericException(CString message, CString context = {});

    /// "Message (context)." or, without a context, "Message."
    bool GetDescription(CString& text) const override;

private:
    CString m_sMessage;
};

}  // namespace Vesk
