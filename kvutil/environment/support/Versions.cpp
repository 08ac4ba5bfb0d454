#include "kvutil/environment/support/Versions.h"

#include <iterator>
#include <optional>

#include "kvutil/platform/Assertion.h"
#include "kvutil/platform/private/System.h"

namespace {

/// A number that is left out fits every version.
struct VersionPattern {
    std::optional<unsigned> major{};
    std::optional<unsigned> minor{};
    std::optional<unsigned> build{};
};

constexpr VersionPattern kVersions[] = {{},           {3, 51}, {4},    {4, 0},
                                        {4, 0, 1381}, {5},     {5, 0}, {5, 1}};

bool Fits(std::optional<unsigned> wanted, unsigned number) {
    return !wanted || wanted == number;
}

}  // namespace

bool IsOSVersion(int index) {
    const auto kernel = Korva::Platform::RunningKernel();
    KV_ASSERT_AS(kernel, L"getVersion(dwPlatformID, dwOSMajor, dwOSMinor, dwOSBuild)");
    if (!kernel || index < 0 || index >= std::ssize(kVersions)) return false;

    const VersionPattern& pattern = kVersions[index];
    return Fits(pattern.major, kernel->major) && Fits(pattern.minor, kernel->minor) &&
           Fits(pattern.build, kernel->patch);
}
