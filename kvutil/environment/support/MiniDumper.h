#pragma once

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

namespace Korva::Platform {
struct CrashContext;
}

namespace Vesk {

/// While one exists, a crash leaves a dump in the diagnostics folder: a text with the signal, the
/// stack and the module map. Then the crash reporter "SendMinidump.exe" is started with the
/// start-up module's path, if it lies beside that module or in `LOCATION_DIR_COMMONFILESKORVA`; if
/// not, the user is told where the dump is. The host's own handler is called last, and the process
/// dies of the signal. A stack overflow is caught only on the thread that constructed the object.
class KVUTIL_API CMiniDumper {
public:
    CMiniDumper();
    CMiniDumper(const CMiniDumper&) = delete;
    CMiniDumper& operator=(const CMiniDumper&) = delete;
    /// The last one to go puts back the handlers that the first replaced.
    virtual ~CMiniDumper();

    /// "<file version>_<title>.dmp" in the diagnostics folder, which is created if need be.
    static CString DumpPath(const CString& executable);

    /// Handles a crash. Gives 1 if the dump was written, else 0.
    static int Filter(const Korva::Platform::CrashContext* crash);
};

}  // namespace Vesk
