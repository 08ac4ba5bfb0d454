#include "kvutil/platform/Exception.h"

#include <system_error>
#include <utility>

void CException::Delete() {
    delete this;
}

bool CException::CopyMessage(const CString& message, wchar_t* buffer, unsigned length,
                             unsigned* helpContext) {
    if (buffer == nullptr || length == 0) return false;
    buffer[message.str().copy(buffer, length - 1)] = 0;
    if (helpContext != nullptr) *helpContext = 0;
    return true;
}

CFileException::CFileException(int osError, CString fileName)
    : m_lOsError(osError), m_strFileName(std::move(fileName)) {}

bool CFileException::GetErrorMessage(wchar_t* buffer, unsigned length,
                                     unsigned* helpContext) const {
    const std::string reason = std::generic_category().message(m_lOsError);
    return CopyMessage(FormatString(L"%s: %hs", m_strFileName, reason), buffer, length,
                       helpContext);
}

bool COleException::GetErrorMessage(wchar_t* buffer, unsigned length, unsigned* helpContext) const {
    const wchar_t* reason = m_sc == E_INVALIDARG ? L"Invalid argument" : L"The operation failed";
    return CopyMessage(FormatString(L"%s (0x%08X)", reason, m_sc), buffer, length, helpContext);
}
