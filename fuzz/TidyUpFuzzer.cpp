// The reader of the clean-up configuration. Nothing is deleted: the entries are only checked. It
// reads on a thread with a small stack, as a host's worker may have, so that no input may nest deep
// enough to overflow it.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <pthread.h>

#include "kvutil/environment/private/TidyUpConfiguration.h"

namespace {

constexpr std::size_t kStackSize = 256 << 10;

void* CheckEntries(void* argument) {
    const auto& xml = *static_cast<const std::string_view*>(argument);
    const auto entries = Korva::Util::parseConfiguration(xml);
    if (!entries) return nullptr;

    for (const Korva::Util::TidyUpEntry& entry : *entries) {
        const bool hasPath = !entry.folder.IsEmpty() && entry.folder.Find(L'\0') < 0 &&
                             !entry.pattern.IsEmpty() && entry.pattern.FindOneOf(L"\\/") < 0;
        const bool runs =
            entry.delay > 0 || (entry.delay == 0 && (entry.onStartup || entry.onExit));
        if (!hasPath || !runs) std::abort();
    }
    return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view xml(reinterpret_cast<const char*>(data), size);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kStackSize);
    pthread_t thread;
    if (pthread_create(&thread, &attributes, CheckEntries, &xml) != 0) std::abort();
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    return 0;
}
