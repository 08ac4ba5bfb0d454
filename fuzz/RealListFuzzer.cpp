/*
 * Turns arbitrary bytes into text, reads it as a CRealList and aborts if an accepted text gives an
 * empty or descending list, or one whose written form does not read back as equal values.
 */
#include <cstdint>
#include <cstdlib>

#include "kvutil/platform/Unicode.h"
#include "kvutil/text/RealList.h"

namespace {

// Longer lists skip the round trip, which writes and parses the whole list a second time.
constexpr int kLongestToWrite = 1000;

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Korva::Data::CRealList list;
    if (!list.SetString(Korva::Platform::FromUtf8({reinterpret_cast<const char*>(data), size}))) {
        return 0;
    }
    Require(list.NumValue() > 0);
    for (int i = 1; i < list.NumValue(); ++i) {
        // Equal neighbours pass, so duplicates are allowed. A NaN fails, because it compares false
        // with everything.
        Require(list.Value(i - 1) <= list.Value(i));
    }

    // What is written reads back as the same values.
    if (list.NumValue() <= kLongestToWrite) {
        Korva::Data::CRealList again;
        Require(again.SetString(list.String()) && again.NumValue() == list.NumValue());
        for (int i = 0; i < list.NumValue(); ++i) {
            Require(again.Value(i) == list.Value(i));
        }
    }
    return 0;
}
