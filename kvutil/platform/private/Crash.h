#pragma once

#include <filesystem>
#include <string>

/// Fatal signals: a bad address, a bad instruction, an integer division by zero, and `abort`, which
/// is also how an uncaught exception ends.
namespace Korva::Platform {

/// The signal and the state of the thread that received it.
struct CrashContext;

using CrashFilter = int (*)(const CrashContext* crash);

/// Has `filter` called, on the thread that crashed, before the process dies of the signal. The
/// filter is given a limited time, since a crash can leave locks held. It has a stack of its own on
/// the calling thread, and so sees that thread's stack overflow too.
void InstallCrashFilter(CrashFilter filter);

/// Puts back the handlers that the first `InstallCrashFilter` replaced.
void RemoveCrashFilter();

/// Hands the crash to the handler that was replaced, if there was one.
void CallPreviousCrashHandler(const CrashContext& crash);

/// Where a dump is to go, worked out beforehand so that writing it needs no heap.
class CrashDumpFile {
public:
    CrashDumpFile() = default;
    explicit CrashDumpFile(const std::filesystem::path& path);

    /// Writes the signal, the stack and the module map as text, creating the file's folder if it
    /// has gone. Neither the file nor its folder may be a link.
    bool Write(const CrashContext& crash) const;

private:
    std::string m_folder;
    std::string m_name;
};

}  // namespace Korva::Platform
