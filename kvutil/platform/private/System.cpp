#include "kvutil/platform/private/System.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <vector>

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include "kvutil/platform/Unicode.h"
#include "kvutil/platform/private/FileAccess.h"

namespace Korva::Platform {
namespace {

constexpr int kSecondsPerMinute = 60;

/// Far more than the processor list of a machine with a thousand cores.
constexpr std::size_t kMaxSystemFileSize = 16 << 20;

/// A field of the user's entry in the account database; empty without an entry.
std::string AccountField(char* passwd::*field) {
    std::vector<char> buffer(65536);
    passwd entry{};
    passwd* found = nullptr;
    getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found);
    return found != nullptr && found->*field != nullptr ? found->*field : "";
}

}  // namespace

CString EnvironmentVariable(std::wstring_view name) {
    const char* value = std::getenv(ToUtf8(name).c_str());
    return value != nullptr ? FromUtf8(value) : L"";
}

std::uint32_t ProcessId() {
    return static_cast<std::uint32_t>(getpid());
}

std::uint32_t ThreadId() {
    return static_cast<std::uint32_t>(gettid());
}

CString LoginName() {
    const std::string name = AccountField(&passwd::pw_name);
    return FromUtf8(name.empty() ? std::to_string(geteuid()) : name);
}

std::filesystem::path HomeFolder() {
    const char* home = std::getenv("HOME");
    return home != nullptr && home[0] == '/' ? home : AccountField(&passwd::pw_dir);
}

CString HostName() {
    utsname system{};
    return uname(&system) == 0 ? FromUtf8(system.nodename) : L"";
}

std::optional<CTime> BootTime() {
    const std::string text = ReadSystemField("/proc/stat", "btime", ' ').value_or("");
    std::int64_t seconds = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), seconds).ec != std::errc())
        return {};
    return CTime(seconds);
}

CString ErrorText(const std::error_code& error) {
    return FromUtf8(error.message());
}

std::optional<KernelVersion> RunningKernel() {
    utsname system{};
    KernelVersion kernel;
    if (uname(&system) != 0 ||
        std::sscanf(system.release, "%u.%u.%u", &kernel.major, &kernel.minor, &kernel.patch) < 2) {
        return std::nullopt;
    }
    kernel.release = FromUtf8(system.release);
    kernel.build = FromUtf8(system.version);
    return kernel;
}

std::optional<TimeZone> CurrentTimeZone() {
    tzset();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return std::nullopt;

    const bool daylightInForce = local.tm_isdst > 0;
    const auto bias = static_cast<int>(-local.tm_gmtoff / kSecondsPerMinute);
    const int standardBias =
        daylightInForce ? static_cast<int>(timezone / kSecondsPerMinute) : bias;
    return TimeZone{FromUtf8(tzname[0]), FromUtf8(tzname[1]), daylightInForce, standardBias,
                    bias - standardBias};
}

std::optional<std::string> ReadSystemField(const std::filesystem::path& file, std::string_view name,
                                           char separator) {
    const std::string text = ReadWholeFile(file, kMaxSystemFileSize).value_or("");
    for (std::string_view rest = text; !rest.empty();) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const CStringA line = std::string(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
        const int split = line.Find(separator);
        if (split > 0 && line.Left(split).Trim() == name) {
            return line.Mid(split + 1).Trim().Trim('"').str();
        }
    }
    return std::nullopt;
}

}  // namespace Korva::Platform
