#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "kvutil/platform/CString.h"
#include "kvutil/platform/Time.h"

/// Facts about this process, its user and the running system.
namespace Korva::Platform {

/// Empty when it is not set.
CString EnvironmentVariable(std::wstring_view name);

std::uint32_t ProcessId();

/// The calling thread's number, which no other thread on this machine has at the moment.
std::uint32_t ThreadId();

/// The name of the account that the process runs under, or its number if it has no name.
CString LoginName();

/// Empty when the account has none.
std::filesystem::path HomeFolder();

/// Empty when it cannot be read.
CString HostName();

std::optional<CTime> BootTime();

/// The system's text for an error.
CString ErrorText(const std::error_code& error);

struct KernelVersion {
    unsigned major = 0;
    unsigned minor = 0;
    unsigned patch = 0;
    CString release;  ///< such as "6.1.0-13-amd64"
    CString build;    ///< the build's number and date
};
std::optional<KernelVersion> RunningKernel();

struct TimeZone {
    CString standardName;
    CString daylightName;
    bool daylightInForce = false;
    int standardBias = 0;  ///< minutes to add to standard time to get UTC
    int daylightBias = 0;  ///< further minutes to add now, for daylight saving
};
std::optional<TimeZone> CurrentTimeZone();

/// From a system file of lines "name<separator>value": the first value of that name, without the
/// blanks and quotes round it. None from anything but a regular file of at most 16 MiB, so that a
/// pipe or a huge file in its place cannot stall the caller.
std::optional<std::string> ReadSystemField(const std::filesystem::path& file, std::string_view name,
                                           char separator);

}  // namespace Korva::Platform
