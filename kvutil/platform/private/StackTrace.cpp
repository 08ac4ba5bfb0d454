#include "kvutil/platform/private/StackTrace.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <sstream>

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>

#include "kvutil/platform/private/Elf.h"

namespace Korva::Platform {
namespace {

constexpr int kMaxFrames = 128;

struct Freer {
    void operator()(char* text) const { std::free(text); }
};

std::string Demangle(const std::string& symbol) {
    if (!symbol.starts_with("_Z")) return symbol;
    const std::unique_ptr<char, Freer> name(
        abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, nullptr));
    return name != nullptr ? name.get() : symbol;
}

std::string DescribeFrame(const void* returnAddress) {
    // The call is the instruction before, and may be the last of its function.
    const CodeLocation call(static_cast<const char*>(returnAddress) - 1);
    const std::string function(call.Function());

    std::ostringstream line;
    line.imbue(std::locale::classic());
    line << returnAddress << ' ' << call.Module() << "+0x" << std::hex << call.Offset() << ": "
         << (function.empty() ? "(function name not available)" : Demangle(function));
    return line.str();
}

}  // namespace

[[gnu::noinline]] std::vector<std::string> CurrentStackTrace() {
    std::array<void*, kMaxFrames> frames{};
    const auto end = frames.begin() + backtrace(frames.data(), kMaxFrames);

    std::vector<std::string> lines;
    for (auto frame = std::find(frames.begin(), end, __builtin_return_address(0)); frame != end;
         ++frame) {
        lines.push_back(DescribeFrame(*frame));
    }
    return lines;
}

CodeLocation::CodeLocation(const void* address)
    : m_place(PlaceOf(address)), m_image(m_place.file) {}

CodeLocation::Place CodeLocation::PlaceOf(const void* address) {
    const auto number = reinterpret_cast<std::uintptr_t>(address);
    Dl_info info{};
    void* linkMap = nullptr;
    if (dladdr1(address, &info, &linkMap, RTLD_DL_LINKMAP) == 0) return {.offset = number};

    const link_map& module = *static_cast<const link_map*>(linkMap);
    const bool isExecutable = module.l_name[0] == '\0';
    return {info.dli_fname, isExecutable ? "/proc/self/exe" : module.l_name,
            number - module.l_addr};
}

std::string_view CodeLocation::Module() const {
    const std::string_view path = m_place.name;
    return path.substr(path.rfind('/') + 1);
}

std::string_view CodeLocation::Function() const {
    return FindElfFunction(m_image.Bytes(), m_place.offset);
}

}  // namespace Korva::Platform
