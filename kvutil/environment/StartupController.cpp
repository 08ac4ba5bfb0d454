#include "kvutil/environment/StartupController.h"

#include "kvutil/environment/support/Maintenance.h"

namespace Korva::KvUtil {
namespace {

int g_controllers = 0;

}  // namespace

CStartupController::CStartupController(const CString& applicationName, HINSTANCE module) {
    if (g_controllers == 0) {
        InitialiseLibrary(applicationName, module, /*installCrashDumpFilter=*/false,
                          /*keepLog=*/false);
    }
    ++g_controllers;
}

CStartupController::CStartupController(const CStartupController& /*other*/) {
    ++g_controllers;
}

CStartupController::~CStartupController() {
    if (--g_controllers == 0) TerminateLibrary();
}

}  // namespace Korva::KvUtil
