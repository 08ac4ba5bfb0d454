#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <string>

// Where the time of a run goes. Each phase of a run adds its wall-clock seconds to the record that
// is installed, if one is; a program that measures the mesher installs one around its runs.

namespace Korva::Util::Mesh {

/// Seconds by phase, summed over the runs since it was installed.
using PhaseSeconds = std::map<std::string, double>;

/// Installs `record` for the runs that follow, or none for null. Runs on other threads at the same
/// time would add to it too, so install one only where a single run is measured at a time.
void InstallPhaseSeconds(PhaseSeconds* record);

/// Times the scope that it lives in as the phase `name`.
class TimedPhase {
public:
    explicit TimedPhase(const char* name);
    TimedPhase(const TimedPhase&) = delete;
    TimedPhase& operator=(const TimedPhase&) = delete;
    ~TimedPhase();

private:
    const char* m_name;
    PhaseSeconds* m_record;
    std::chrono::steady_clock::time_point m_start;
};

}  // namespace Korva::Util::Mesh
