#include "kvutil/environment/Logging.h"

#include <algorithm>
#include <string>
#include <utility>

#include "kvutil/environment/private/LogFile.h"
#include "kvutil/environment/support/Prerelease.h"
#include "kvutil/environment/support/private/Registry.h"
#include "kvutil/platform/Assertion.h"
#include "kvutil/platform/Unicode.h"
#include "kvutil/platform/private/Console.h"

namespace Debugging {
namespace {

constexpr std::size_t kMaxDebuggerText = 254;

/// Zero when it is missing or negative.
int Preference(const CString& application, const wchar_t* name) {
    const CString key = ApplicationKey(application, L"Preferences");
    return std::max(ReadRegistryNumber(HKEY_CURRENT_USER, key, name).value_or(0), 0);
}

std::wstring DebuggerText(const std::string& entry) {
    std::wstring text = Korva::Platform::FromUtf8(entry);
    if (text.size() > kMaxDebuggerText) {
        text.resize(kMaxDebuggerText);
        if (entry.ends_with('\n')) text.back() = L'\n';
    }
    return text;
}

}  // namespace

cLogging* cLogging::m_pThis = nullptr;

cLogging::cLogging(const CString& application, FilenameChangedCallback callback, bool threadSafe)
    : m_debuggerPresent(DebuggerAttached()),
      m_consoleOn(Preference(application, L"DbgRepConsole") > 0),
      m_assertsOn(Preference(application, L"DbgRepAssert") > 0),
      m_file(std::make_unique<cLogFile>(E_LOGLEVEL{Preference(application, L"DbgRepLogging")},
                                        std::move(callback), threadSafe)) {}

cLogging::~cLogging() {
    for (cLogging** client : m_clients) {
        *client = nullptr;
    }
}

cLogging* cLogging::getInstance(cLogging** client) {
    if (m_pThis != nullptr && client != nullptr) m_pThis->m_clients.push_back(client);
    return m_pThis;
}

bool cLogging::releaseClient(cLogging** client) {
    return m_pThis != nullptr && std::erase(m_pThis->m_clients, client) > 0;
}

void cLogging::writeLogEntry(E_LOGLEVEL level, const char* function, std::string_view message) {
    std::string entry = function != nullptr ? function : "";
    if (!message.empty()) entry.append(": ").append(message);
    if (level == LOGLEVEL_TRACE && m_debuggerPresent) DebugOutput(DebuggerText(entry));

    if (!message.ends_with('\n')) entry += '\n';
    if (level <= m_file->level()) m_file->write(entry);
    printToConsole(entry);
}

void cLogging::printToConsole(std::string_view text) const {
    if (m_consoleShown) Korva::Platform::WriteToConsole(text);
}

}  // namespace Debugging
