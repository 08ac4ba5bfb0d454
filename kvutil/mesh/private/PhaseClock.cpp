/*
 * Adds the wall-clock seconds of a scope to the record that was installed when the scope began.
 */
#include "kvutil/mesh/private/PhaseClock.h"

namespace Korva::Util::Mesh {
namespace {

std::atomic<PhaseSeconds*> g_record{nullptr};

}  // namespace

void InstallPhaseSeconds(PhaseSeconds* record) {
    g_record = record;
}

TimedPhase::TimedPhase(const char* name)
    : m_name(name),
      m_record(g_record),
      m_start(m_record ? std::chrono::steady_clock::now()
                       : std::chrono::steady_clock::time_point{}) {}

TimedPhase::~TimedPhase() {
    if (!m_record) return;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - m_start;
    (*m_record)[m_name] += elapsed.count();
}

}  // namespace Korva::Util::Mesh
