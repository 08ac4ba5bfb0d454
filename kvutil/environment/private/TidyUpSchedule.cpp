#include "kvutil/environment/private/TidyUpSchedule.h"

#include <string>
#include <utility>

#include "kvutil/platform/Path.h"
#include "kvutil/platform/Unicode.h"
#include "kvutil/platform/Wildcard.h"
#include "kvutil/platform/private/FileAccess.h"
#include "kvutil/platform/private/Folder.h"

namespace Korva::Util {
namespace {

using namespace std::chrono;
using Event = TidyUpSchedule::Event;
using Tick = TidyUpSchedule::Tick;

constexpr seconds kReloadPeriod(5);
constexpr seconds kIdlePeriod(60);
constexpr std::size_t kMaxConfigurationSize = 4 << 20;

/// Anyone may nest folders without end in a shared temporary folder.
constexpr int kMaxDepth = 512;

/// Starts a new period if the last one is over, and gives whether it did.
bool RestartIfDue(std::optional<Tick>& start, seconds period, Tick now) {
    if (start && now - *start < period) return false;
    start = now;
    return true;
}

bool RunsAt(const TidyUpEntry& entry, Event event) {
    return entry.delay > 0 || (event == Event::Startup && entry.onStartup) ||
           (event == Event::Exit && entry.onExit);
}

bool ShouldGo(const Platform::FolderItem& item, const TidyUpEntry& entry,
              time_point<system_clock, microseconds> now) {
    if (item.isFolder ? entry.preserveFolders : item.isReadOnly) return false;
    return Platform::MatchesWildcard(Platform::FromUtf8(item.name), entry.pattern) &&
           (entry.delay == 0 || now - item.lastWrite >= seconds(entry.delay));
}

void tidyFolder(const TidyUpEntry& entry, time_point<system_clock, microseconds> now,
                const Platform::Folder& folder, int depth) {
    // The listing has a sub-folder's age from before it is emptied, which makes it new again.
    for (const Platform::FolderItem& item : folder.List()) {
        if (item.isFolder && entry.recursive && depth < kMaxDepth) {
            tidyFolder(entry, now, folder.Subfolder(item.name), depth + 1);
        }
        if (ShouldGo(item, entry, now)) folder.Remove(item);
    }
}

}  // namespace

TidyUpSchedule::TidyUpSchedule(const CString& configurationPath)
    : m_configurationPath(Platform::ToNativePath(configurationPath)) {}

void TidyUpSchedule::onStartup(Tick now) {
    if (!loadConfig()) return;
    tidyEntries(Event::Startup);
    m_reloadTick = m_idleTick = now;
}

void TidyUpSchedule::onIdle(Tick now) {
    if (RestartIfDue(m_reloadTick, kReloadPeriod, now)) loadConfig();
    if (RestartIfDue(m_idleTick, kIdlePeriod, now)) tidyEntries(Event::Idle);
}

bool TidyUpSchedule::loadConfig() {
    std::error_code error;
    const auto lastWrite = std::filesystem::last_write_time(m_configurationPath, error);
    if (error || std::exchange(m_configurationTime, lastWrite) == lastWrite) return false;

    const auto xml = Platform::ReadWholeFile(m_configurationPath, kMaxConfigurationSize);
    auto entries = xml ? parseConfiguration(*xml) : std::nullopt;
    if (entries) m_entries = std::move(*entries);
    return entries.has_value();
}

void TidyUpSchedule::tidyEntries(Event event) const {
    const auto now = floor<microseconds>(system_clock::now());
    for (const TidyUpEntry& entry : m_entries) {
        if (!RunsAt(entry, event)) continue;
        const auto folder = Platform::ToNativePath(entry.folder);
        tidyFolder(entry, now, Platform::Folder::OpenThroughTrustedLinks(folder), 0);
    }
}

}  // namespace Korva::Util
