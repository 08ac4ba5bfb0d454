#include "kvutil/environment/support/private/AssertionReport.h"

#include <vector>

#include "kvutil/environment/support/BaseUtil.h"
#include "kvutil/environment/support/Locator.h"
#include "kvutil/platform/private/Console.h"

AssertionReport::AssertionReport(const CString& file, int line, const CString& expression,
                                 const Vesk::CStackWalker& stack, std::size_t maxFrames) {
    std::vector<CString> frames;
    stack.GetFrames(frames, maxFrames);
    m_stackTrace = JoinStrings(frames, L'\n');

    const CString module = FileTitle(GetLocation(LOCATION_FILE_MODULE));
    m_summary.Format(L"%s(%d): Assertion in \"%s\" (%s).\n", file, line, module, expression);
    m_caption = L"Assertion Failure: " + module;
    m_message.Format(L"Module : <%s>\nAssertion : <%s>\nFile : <%s>\nLine : %d\n\n%s", module,
                     expression, file, line, m_stackTrace);
}

void AssertionReport::ShowMessageBox() const {
    Korva::Platform::ShowMessageBox(m_caption, m_message);
}
