/*
 * Forwards the host's log calls to a single cLogging object, which initialize creates and
 * terminate deletes; a null pointer means that there is no log, and calls then do nothing.
 * Formatted messages pass through LogFormatted and log0 to writeLogEntry. Narrow ones are cut in
 * LogFormatted and wide ones in the wide log0, so a narrow text given straight to log0 is passed
 * on at full length. No lock here guards the pointer, so terminate must not run while another
 * thread is logging.
 */
#include "kvutil/environment/Diagnostics.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "kvutil/environment/private/LogFile.h"
#include "kvutil/environment/support/private/AssertionReport.h"
#include "kvutil/platform/Unicode.h"

namespace Debugging {
namespace {

constexpr std::size_t kMaxMessageBytes = 1023;
// The longest character in UTF-8 takes four bytes.
constexpr std::size_t kMaxCharacterBytes = 4;
constexpr std::size_t kMaxReportedFrames = 10;

// A reference to the static member, not a copy, so assigning to it here changes what other users
// of cLogging see.
cLogging*& g_logging = cLogging::m_pThis;

/// At most `kMaxMessageBytes` of a message, cut between characters, and ending in a line feed if
/// it is cut and `endsLine`. Bytes that are no UTF-8 are cut where they stand.
std::string CutMessage(std::string message, bool endsLine) {
    if (message.size() <= kMaxMessageBytes) return message;

    // One byte is held back for the line feed, so a cut line has at most 1022 bytes of text and
    // still totals 1023.
    std::size_t length = kMaxMessageBytes - (endsLine ? 1 : 0);
    // Looks at the byte after the cut and up to three before it for the start of a character. If a
    // character starts at 1021 and runs past a cut at 1023, the length becomes 1021 and that
    // character is dropped whole. Four continuation bytes in a row are not valid UTF-8, and the
    // cut then stays where it was.
    for (std::size_t start = length; start + kMaxCharacterBytes > length && start > 0; --start) {
        if (!Korva::Platform::IsContinuationByte(message[start])) {
            length = start;
            break;
        }
    }
    message.resize(length);
    if (endsLine) message += '\n';
    return message;
}

void LogFormatted(const char* function, E_LOGLEVEL level, const char* format,
                  std::va_list arguments) {
    if (g_logging == nullptr) return;
    // Room for the first character that does not fit, to see where the one before it ends.
    std::array<char, kMaxMessageBytes + kMaxCharacterBytes + 1> message{};
    int length = 0;
    if (format != nullptr) {
        // vsnprintf returns the length the full text would need, or a negative number on failure,
        // which becomes an empty message.
        length = std::max(std::vsnprintf(message.data(), message.size(), format, arguments), 0);
    }
    // The returned length can exceed the buffer, so it is limited to the 1027 bytes that can be
    // there before the terminator.
    const std::size_t kept = std::min<std::size_t>(length, message.size() - 1);
    // Taken from the format, because the end of a long message may already be missing from the
    // buffer.
    const bool endsLine = format != nullptr && std::string_view(format).ends_with('\n');
    cDiagnostics::log0(function, level, CutMessage({message.data(), kept}, endsLine).c_str());
}

void LogFormatted(const char* function, E_LOGLEVEL level, const wchar_t* format,
                  std::va_list arguments) {
    if (g_logging == nullptr) return;
    // Formatted at full length; the wide log0 does the cutting after conversion to UTF-8, since
    // the limit counts bytes.
    const CString message = format != nullptr ? FormatStringV(format, arguments) : CString();
    cDiagnostics::log0(function, level, message.GetString());
}

}  // namespace

bool cDiagnostics::initialize(CString application, FilenameChangedCallback callback,
                              bool threadSafe) {
    // An existing log is kept, and the arguments of a repeated call are ignored.
    if (g_logging == nullptr)
        g_logging = new cLogging(application, std::move(callback), threadSafe);
    return true;
}

void cDiagnostics::terminate() {
    // The pointer is cleared before the object is destroyed, so a log call made during the
    // destructor finds null and returns.
    delete std::exchange(g_logging, nullptr);
}

void cDiagnostics::setLogLevel(E_LOGLEVEL level) {
    if (g_logging == nullptr) return;
    // Gives a single digit, which holds for levels 0 to 9 only.
    const auto digit = static_cast<char>('0' + static_cast<unsigned>(level));
    g_logging->writeLogEntry(
        LOGLEVEL_ALWAYS,
        "void __cdecl Debugging::cLogging::setLogLevel(enum Debugging::E_LOGLEVEL)",
        std::string("Loglevel set to ") + digit);
    g_logging->m_file->setLevel(level);
}

E_LOGLEVEL cDiagnostics::getLogLevel() {
    return g_logging != nullptr ? g_logging->m_file->level() : LOGLEVEL_ALWAYS;
}

void cDiagnostics::turnConsoleOn() {
    if (g_logging != nullptr) g_logging->m_consoleOn = true;
}

void cDiagnostics::turnConsoleOff() {
    if (g_logging != nullptr) g_logging->m_consoleOn = false;
}

void cDiagnostics::onIdle() {
    // The switches set only m_consoleOn; this copy carries the latest setting over, so turning the
    // console on and off again between two calls has no effect.
    if (g_logging != nullptr) g_logging->m_consoleShown = g_logging->m_consoleOn.load();
}

void cDiagnostics::turnAssertsOn() {
    if (g_logging != nullptr) g_logging->m_assertsOn = true;
}

void cDiagnostics::turnAssertsOff() {
    if (g_logging != nullptr) g_logging->m_assertsOn = false;
}

void cDiagnostics::setFilenameChangedCallback(FilenameChangedCallback callback) {
    if (g_logging != nullptr) g_logging->m_file->setCallback(std::move(callback));
}

void cDiagnostics::log0(const char* function, E_LOGLEVEL level, const char* message) {
    if (g_logging == nullptr) return;
    g_logging->writeLogEntry(level, function, message != nullptr ? message : "");
}

void cDiagnostics::log0(const char* function, E_LOGLEVEL level, const wchar_t* message) {
    if (g_logging == nullptr) return;
    // A null text is logged as an empty message, as in the narrow overload.
    const std::wstring_view text = message != nullptr ? message : L"";
    g_logging->writeLogEntry(level, function,
                             CutMessage(Korva::Platform::ToUtf8(text), text.ends_with(L'\n')));
}

void cDiagnostics::log(const char* function, E_LOGLEVEL level, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    // This uses up the argument list, which must not be read again before va_end.
    LogFormatted(function, level, format, arguments);
    va_end(arguments);
}

void cDiagnostics::log(const char* function, E_LOGLEVEL level, const wchar_t* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    LogFormatted(function, level, format, arguments);
    va_end(arguments);
}

void cDiagnostics::trace(const char* function, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    LogFormatted(function, LOGLEVEL_TRACE, format, arguments);
    va_end(arguments);
}

void cDiagnostics::trace(const char* function, const wchar_t* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    LogFormatted(function, LOGLEVEL_TRACE, format, arguments);
    va_end(arguments);
}

void cDiagnostics::printToConsole(const char* text) {
    if (g_logging != nullptr && text != nullptr) g_logging->printToConsole(text);
}

bool cDiagnostics::isDebuggerPresent() {
    return g_logging != nullptr && g_logging->m_debuggerPresent;
}

bool cDiagnostics::isTraceLoggingEnabled() {
    // A debugger makes this true even when the level keeps traces out of the file.
    return isDebuggerPresent() || getLogLevel() >= LOGLEVEL_TRACE;
}

bool cDiagnostics::isDiagnosticsDebugEnabled() {
    return getLogLevel() >= LOGLEVEL_DEBUG;
}

void cDiagnostics::verbose_assert(const char* function, const CString& file, int line,
                                  const CString& expression) {
    const bool assertsOn = g_logging != nullptr && g_logging->m_assertsOn;
    // Returns before the stack is walked, so a failed assertion that nobody would see costs
    // little.
    if (!assertsOn && getLogLevel() < LOGLEVEL_TRACE) return;

    const AssertionReport report(file, line, expression, Vesk::CStackWalker(), kMaxReportedFrames);
    if (assertsOn) report.ShowMessageBox();
    log0(function, LOGLEVEL_TRACE, report.Summary().GetString());
    log0(function, LOGLEVEL_TRACE, report.StackTrace().GetString());
}

}  // namespace Debugging
