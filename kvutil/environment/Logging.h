#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

namespace Debugging {

/// A message reaches the file when its level is at or below the current one. There may be higher
/// levels than these.
enum E_LOGLEVEL : int { LOGLEVEL_ALWAYS = 0, LOGLEVEL_TRACE = 1, LOGLEVEL_DEBUG = 2 };

/// Is given the path of each new log file, or an empty text when the file could not be opened.
using FilenameChangedCallback = std::function<void(const wchar_t* fileName)>;

class cLogFile;

/// The object behind `cDiagnostics`, which creates and destroys it.
class KVUTIL_API cLogging {
public:
    cLogging(const cLogging&) = delete;
    cLogging& operator=(const cLogging&) = delete;

    /// Gives `m_pThis`. If that exists, the variable `*client` is set to null when it is destroyed,
    /// so the variable must live until then or be released first.
    static cLogging* getInstance(cLogging** client = nullptr);

    /// Forgets a variable given to `getInstance`, and gives whether it was known.
    static bool releaseClient(cLogging** client);

    /// Null before `cDiagnostics::initialize` and after `cDiagnostics::terminate`.
    static cLogging* m_pThis;

private:
    friend class cDiagnostics;

    cLogging(const CString& application, FilenameChangedCallback callback, bool threadSafe);
    ~cLogging();

    void writeLogEntry(E_LOGLEVEL level, const char* function, std::string_view message);
    void printToConsole(std::string_view text) const;

    const bool m_debuggerPresent;
    std::atomic<bool> m_consoleOn;
    std::atomic<bool> m_assertsOn;
    std::unique_ptr<cLogFile> m_file;
    std::atomic<bool> m_consoleShown = false;
    std::vector<cLogging**> m_clients;
};

}  // namespace Debugging
