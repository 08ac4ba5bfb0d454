#include "kvutil/platform/Processor.h"

#include <initializer_list>
#include <string>

#include <cpuid.h>

#include "kvutil/platform/Unicode.h"

namespace Korva::Platform {
namespace {

constexpr unsigned kVendorLeaf = 0;
constexpr unsigned kFeatureLeaf = 1;
constexpr unsigned kExtendedFeatureLeaf = 7;
constexpr unsigned kFirstBrandLeaf = 0x80000002;
constexpr unsigned kLastBrandLeaf = 0x80000004;

struct Registers {
    unsigned eax = 0;
    unsigned ebx = 0;
    unsigned ecx = 0;
    unsigned edx = 0;
    bool present = false;
};

/// All zero for a leaf that the processor does not have.
Registers ReadLeaf(unsigned leaf) {
    Registers r;
    r.present = __get_cpuid_count(leaf, 0, &r.eax, &r.ebx, &r.ecx, &r.edx) != 0;
    return r;
}

std::string BytesOf(std::initializer_list<unsigned> words) {
    return {reinterpret_cast<const char*>(words.begin()), words.size() * sizeof(unsigned)};
}

CString Brand() {
    std::string bytes;
    for (unsigned leaf = kFirstBrandLeaf; leaf <= kLastBrandLeaf; ++leaf) {
        const Registers r = ReadLeaf(leaf);
        if (!r.present) return {};
        bytes += BytesOf({r.eax, r.ebx, r.ecx, r.edx});
    }
    return FromUtf8(bytes.c_str());
}

}  // namespace

Processor IdentifyProcessor() {
    const Registers vendor = ReadLeaf(kVendorLeaf);
    return {
        .vendor = FromUtf8(BytesOf({vendor.ebx, vendor.edx, vendor.ecx})),
        .brand = Brand(),
        .hasAvx = (ReadLeaf(kFeatureLeaf).ecx & bit_AVX) != 0,
        .hasAvx2 = (ReadLeaf(kExtendedFeatureLeaf).ebx & bit_AVX2) != 0,
    };
}

}  // namespace Korva::Platform
