#include "kvutil/environment/support/Exceptions.h"

#include <utility>

namespace Vesk {

CExceptionBase::CExceptionBase(CString context) : m_sContext(std::move(context)) {}

bool CExceptionBase::GetErrorMessage(wchar_t* buffer, unsigned length,
                                     unsigned* helpContext) const {
    CString text = L"Error : ";
    return GetDescription(text) && CopyMessage(text, buffer, length, helpContext);
}

CGenericException::CGenericException(CString message, CString context)
    : CExceptionBase(std::move(context)), m_sMessage(std::move(message)) {}

bool CGenericException::GetDescription(CString& text) const {
    text = m_sMessage + (m_sContext.IsEmpty() ? L"." : L" (" + m_sContext + L").");
    return true;
}

}  // namespace Vesk
