#include "kvutil/environment/support/GUIConsole.h"

#include "kvutil/platform/Assertion.h"
#include "kvutil/platform/Unicode.h"
#include "kvutil/platform/private/Console.h"

namespace Vesk {

CGUIConsole::CGUIConsole() : m_bConsole(Korva::Platform::HasConsole()) {
    KV_ASSERT(m_bConsole);
}

CGUIConsole::~CGUIConsole() = default;

void CGUIConsole::Write(const CString& text) const {
    if (m_bConsole) Korva::Platform::WriteToConsole(Korva::Platform::ToUtf8(text));
}

}  // namespace Vesk
