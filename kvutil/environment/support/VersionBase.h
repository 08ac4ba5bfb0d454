#pragma once

#include <map>
#include <memory>
#include <string>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"
#include "kvutil/platform/VersionInfo.h"

namespace Vesk {

/// What the readers of version blocks share. A null block answers nothing.
class KVUTIL_API CVersionBase {
public:
    using Block = Korva::Platform::VersionInfo;
    using Version = Korva::Platform::VersionNumbers;
    using StringCache = std::map<CString, CString>;

    virtual ~CVersionBase() = 0;

    /// Null when the file has no version block or cannot be read.
    static std::unique_ptr<const Block> ReadVersionBuffer(const CString& path);

    static const Korva::Platform::FixedFileInfo* GetFixedFileInfo(const Block* block);

    /// Empty for a missing value. One that is found enters `cache`, and is then answered from
    /// there.
    static CString GetStringValue(const CString& name, const Block* block, StringCache& cache);

    /// Four numbers, or none.
    static Version GetFileVersion(const Block* block);
    static Version GetProductVersion(const Block* block);

    /// Four numbers joined by points; empty for none.
    static CString VersionText(const Version& version);
};

}  // namespace Vesk

namespace Korva {

struct ModuleVersion {
    std::wstring ProductName;
    std::wstring LegalCopyright;
    std::wstring FileVersion;
};

/// Reads three texts from the version block of any file. What is missing is left empty.
KVUTIL_API void GetModuleDetails(const std::wstring& path, ModuleVersion& out);

}  // namespace Korva
