#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <vector>

#include "kvutil/environment/private/TidyUpConfiguration.h"
#include "kvutil/platform/CString.h"

namespace Korva::Util {

/// The work of `cTidyUpManager`, with the passing of time left to the caller.
class TidyUpSchedule {
public:
    using Tick = std::chrono::steady_clock::time_point;

    enum class Event { Startup, Exit, Idle };

    explicit TidyUpSchedule(const CString& configurationPath);

    void onStartup(Tick now);
    void onIdle(Tick now);
    void onExit() const { tidyEntries(Event::Exit); }

private:
    /// Gives whether the file had changed and was read.
    bool loadConfig();
    void tidyEntries(Event event) const;

    std::filesystem::path m_configurationPath;
    std::optional<std::filesystem::file_time_type> m_configurationTime;
    std::vector<TidyUpEntry> m_entries;
    std::optional<Tick> m_reloadTick;
    std::optional<Tick> m_idleTick;
};

}  // namespace Korva::Util
