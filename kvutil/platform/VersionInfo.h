#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

/// The bit of a version block's "FileFlags" that marks a pre-release build.
inline constexpr std::uint32_t VS_FF_PRERELEASE = 0x2;

namespace Korva::Platform {

/// Major, minor, build and revision; or nothing, for a version that is not known.
using VersionNumbers = std::vector<unsigned short>;

/// The numbers of a version block.
struct FixedFileInfo {
    VersionNumbers fileVersion;     ///< those that "FileVersion" starts with, filled up with 0
    VersionNumbers productVersion;  ///< the same of "ProductVersion"
    std::uint32_t fileFlags = 0;
    std::uint32_t fileFlagsMask = ~0U;  ///< the flags that count
};

/// A version block: UTF-8 lines of "Key=Value", either in the section of a module that the CMake
/// function `kvutil_add_version_block` makes, or as the whole of a plain file.
class KVUTIL_API VersionInfo {
public:
    /// None if the file has no block. A bare name is looked for among the loaded libraries, beside
    /// the executable, on the loader's search path and in the working folder, in that order.
    static std::optional<VersionInfo> Read(std::wstring_view path);

    /// The same for the bytes of a file.
    static std::optional<VersionInfo> Parse(std::string_view file);

    /// The first text under that key, whose case does not matter; or null.
    const CString* Find(std::wstring_view key) const;

    const FixedFileInfo& Fixed() const { return m_fixed; }

private:
    bool AddLines(std::string_view text);
    void ReadFixedPart();

    std::vector<std::pair<CString, CString>> m_texts;
    FixedFileInfo m_fixed;
};

}  // namespace Korva::Platform
