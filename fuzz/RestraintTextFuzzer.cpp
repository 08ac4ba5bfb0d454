// Reads any text as a restraint code. A refused text must change nothing, and the code of what is
// read must describe the same restraint when it is read in turn.

#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "kvutil/platform/Unicode.h"
#include "kvutil/steel/Restraint.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Korva::Data;
    const CString text = Korva::Platform::FromUtf8({reinterpret_cast<const char*>(data), size});

    try {
        if (LoadPosString(LoadPosID(text, SHR_CENTRE)).IsEmpty()) std::abort();
    } catch (const std::runtime_error&) {
        // Most texts name no load position.
    }

    const CRestraint before(CRestraint::F2W, TOP_FLANGE, 0.5);
    CRestraint restraint = before;
    if (!restraint.SetDescription(text)) {
        if (restraint != before) std::abort();
        return 0;
    }

    for (const double height : {0.0, 1e-11, 0.5}) {
        restraint.SetLoadHeight(height);
        for (const bool consistent : {false, true}) {
            CRestraint again;
            if (!again.SetDescription(restraint.Description(consistent))) std::abort();
            again.SetLoadHeight(height);
            if (again.Description(true) != restraint.Description(true)) std::abort();
        }
    }
    return 0;
}
