// What happens when the library is loaded and unloaded. Diagnostics and settings are not started
// here but by the host, through its start-up controller.

#include "kvutil/platform/Module.h"
#include "kvutil/platform/StringTable.h"
#include "kvutil/platform/private/LibraryModule.h"
#include "kvutil/resources/private/LibraryStrings.h"

namespace {

using namespace Korva;

enum class Reason { ProcessAttach, ProcessDetach };

void DllMain(HINSTANCE instance, Reason reason) {
    if (reason == Reason::ProcessAttach) {
        Platform::SetLibraryModule(instance);
        Platform::AttachStringTable(instance, Resources::LibraryStrings());
    } else {
        Platform::DetachStringTable(instance);
    }
}

/// The loader builds this object with the library's statics and destroys it at unload.
struct LoadHook {
    LoadHook() { DllMain(Platform::ModuleContaining(this), Reason::ProcessAttach); }
    ~LoadHook() { DllMain(Platform::LibraryModule(), Reason::ProcessDetach); }
} g_loadHook;

}  // namespace
