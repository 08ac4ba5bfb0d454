// The readers of version blocks, and of the modules that hold them and the symbols of stack traces.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "kvutil/platform/VersionInfo.h"
#include "kvutil/platform/private/Elf.h"

using namespace Korva::Platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    if (const auto block = VersionInfo::Parse(file)) {
        for (const VersionNumbers& version :
             {block->Fixed().fileVersion, block->Fixed().productVersion}) {
            if (!version.empty() && version.size() != 4) std::abort();
        }
    }
    if (file.find(FindElfFunction(file, 0)) == file.npos) std::abort();
    return 0;
}
