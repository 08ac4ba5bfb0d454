#pragma once

#include <cstddef>

#include "kvutil/environment/support/StackWalker.h"
#include "kvutil/platform/CString.h"

/// The texts that report a failed assertion.
class AssertionReport {
public:
    AssertionReport(const CString& file, int line, const CString& expression,
                    const Vesk::CStackWalker& stack, std::size_t maxFrames);

    /// One line for a log.
    const CString& Summary() const { return m_summary; }
    const CString& StackTrace() const { return m_stackTrace; }

    void ShowMessageBox() const;

private:
    CString m_summary;
    CString m_stackTrace;
    CString m_caption;
    CString m_message;
};
