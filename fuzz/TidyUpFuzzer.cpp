// The reader of the clean-up configuration. Nothing is deleted: the entries are only checked.

#include <cstdint>
#include <cstdlib>

#include "kvutil/environment/private/TidyUpConfiguration.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto entries =
        Korva::Util::parseConfiguration({reinterpret_cast<const char*>(data), size});
    if (!entries) return 0;

    for (const Korva::Util::TidyUpEntry& entry : *entries) {
        const bool hasPath = !entry.folder.IsEmpty() && entry.folder.Find(L'\0') < 0 &&
                             !entry.pattern.IsEmpty() && entry.pattern.FindOneOf(L"\\/") < 0;
        const bool runs =
            entry.delay > 0 || (entry.delay == 0 && (entry.onStartup || entry.onExit));
        if (!hasPath || !runs) std::abort();
    }
    return 0;
}
