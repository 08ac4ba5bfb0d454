// The settings file: whatever is accepted must survive being written and read again.

#include <cstdint>
#include <cstdlib>

#include "kvutil/platform/private/Hive.h"

using Korva::Platform::Hive;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto hive = Hive::Parse({reinterpret_cast<const char*>(data), size});
    if (hive && Hive::Parse(hive->ToJson()) != hive) std::abort();
    return 0;
}
