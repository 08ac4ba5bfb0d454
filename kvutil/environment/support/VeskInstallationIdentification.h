#pragma once

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"
#include "kvutil/platform/VersionInfo.h"

namespace Vesk::Installation {

/// What an installation's "SpecialBuild" says.
enum class ReleaseType { Unknown, Development, Alpha, Beta, ReleaseCandidate, Release };

/// What an installation's "PrivateBuild" says.
enum class BuildChannel { Unknown, Internal, External, Site };

/// The installed product, whichever module happens to load the library: the version block of the
/// file "application.avf" beside a module, or else in the folder above.
class KVUTIL_API CIdentification {
public:
    using Version = Korva::Platform::VersionNumbers;

    /// Without a module's path, takes the module that the host named at start-up.
    explicit CIdentification(const CString& module = {});
    virtual ~CIdentification();

    /// Whether the file was found and has a version block. If not, all the rest is empty.
    bool isValid() const { return m_bValid; }

    const CString& GetProductName() const;
    const Version& GetProductVersion() const { return m_vProductVersion; }
    const Version& GetFileVersion() const { return m_vFileVersion; }
    /// The major and minor numbers of the product's version, such as "7.1".
    const CString& GetVersionLabel() const { return m_sVersionLabel; }
    ReleaseType GetReleaseType() const { return m_releaseType; }
    BuildChannel GetBuildChannel() const { return m_buildChannel; }
    bool isSpecialProduct() const { return m_bSpecialProduct; }

private:
    bool m_bValid = false;
    bool m_bSpecialProduct = false;
    CString m_sModule;
    CString m_sAVF;
    CString m_sProductName;
    CString m_sProductVersion;
    CString m_sVersionLabel;
    CString m_sSpecialBuild;
    CString m_sPrivateBuild;
    ReleaseType m_releaseType = ReleaseType::Unknown;
    BuildChannel m_buildChannel = BuildChannel::Unknown;
    Version m_vFileVersion;
    Version m_vProductVersion;
};

/// The one product that does not look for its domain settings on the network drive.
inline constexpr const wchar_t* kSpecialProductName = L"Veltrane";

}  // namespace Vesk::Installation
