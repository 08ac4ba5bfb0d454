// Renders any text as a report in every way. None may give more than a fixed multiple of the text's
// length, whatever its shape.

#include <cstdint>
#include <cstdlib>

#include "kvutil/platform/Unicode.h"
#include "tests/markup/RenderedLength.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::wstring text =
        Korva::Platform::FromUtf8({reinterpret_cast<const char*>(data), size});
    const std::size_t most =
        Korva::Testing::kMostPerCharacter * text.size() + Korva::Testing::kMostForNothing;
    for (const auto& rendering : Korva::Testing::RenderedLengths(text)) {
        if (rendering.length > most) std::abort();
    }
    return 0;
}
