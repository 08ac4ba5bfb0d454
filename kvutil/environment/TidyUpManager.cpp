#include "kvutil/environment/TidyUpManager.h"

#include <chrono>

#include "kvutil/environment/private/TidyUpSchedule.h"

namespace Korva::Util {

cTidyUpManager::cTidyUpManager(const wchar_t* configurationPath)
    : m_schedule(std::make_unique<TidyUpSchedule>(configurationPath)) {
    m_schedule->onStartup(std::chrono::steady_clock::now());
}

cTidyUpManager::~cTidyUpManager() {
    m_schedule->onExit();
}

void cTidyUpManager::onIdle() {
    m_schedule->onIdle(std::chrono::steady_clock::now());
}

}  // namespace Korva::Util
