#pragma once

#include <cstdint>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

/// The base of the class library's exceptions. They are thrown as pointers to new objects, and
/// the handler releases them:
///
///     try {
///         CStdioFile file(path, CFile::modeRead);
///     } catch (CException* error) {
///         error->Delete();
///     }
class KVUTIL_API CException {
public:
    virtual ~CException() = default;

    /// Copies a description into `buffer`, cut to `length` characters with its terminating zero,
    /// and sets `*helpContext` to 0. False, with nothing written, when there is none.
    virtual bool GetErrorMessage(wchar_t* buffer, unsigned length,
                                 unsigned* helpContext = nullptr) const = 0;

    /// Releases an exception that was caught.
    void Delete();

protected:
    /// Does the work of `GetErrorMessage` for the description `message`. False without room.
    static bool CopyMessage(const CString& message, wchar_t* buffer, unsigned length,
                            unsigned* helpContext);
};

/// A file could not be opened, read, written or closed.
class KVUTIL_API CFileException : public CException {
public:
    explicit CFileException(int osError = 0, CString fileName = {});
    bool GetErrorMessage(wchar_t* buffer, unsigned length,
                         unsigned* helpContext = nullptr) const override;

    int m_lOsError;  ///< the `errno` value
    CString m_strFileName;
};

using HRESULT = std::int32_t;
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);

/// A failure that is known by its status code.
class KVUTIL_API COleException : public CException {
public:
    explicit COleException(HRESULT status) : m_sc(status) {}
    bool GetErrorMessage(wchar_t* buffer, unsigned length,
                         unsigned* helpContext = nullptr) const override;

    HRESULT m_sc;
};
