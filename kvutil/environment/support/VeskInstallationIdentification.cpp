#include "kvutil/environment/support/VeskInstallationIdentification.h"

#include <cstddef>
#include <utility>

#include "kvutil/environment/support/BaseUtil.h"
#include "kvutil/environment/support/Locator.h"
#include "kvutil/environment/support/Prerelease.h"
#include "kvutil/environment/support/VersionBlockDynamic.h"
#include "kvutil/platform/Assertion.h"

namespace Vesk::Installation {
namespace {

constexpr std::pair<const wchar_t*, ReleaseType> kReleaseTypes[] = {
    {L"Development", ReleaseType::Development},
    {L"Alpha", ReleaseType::Alpha},
    {L"Beta", ReleaseType::Beta},
    {L"Release Candidate", ReleaseType::ReleaseCandidate},
    {L"Release", ReleaseType::Release},
};

constexpr std::pair<const wchar_t*, BuildChannel> kBuildChannels[] = {
    {L"int", BuildChannel::Internal},
    {L"ext", BuildChannel::External},
    {L"site", BuildChannel::Site},
    {L"morlex", BuildChannel::Site},
};

template <class Kind, std::size_t size>
Kind KindNamed(const CString& text, const std::pair<const wchar_t*, Kind> (&table)[size]) {
    for (const auto& [name, kind] : table) {
        if (text == name) return kind;
    }
    return Kind::Unknown;
}

CString FindIdentityFile(const CString& module) {
    const CString folder = DriveAndFolder(module);
    for (const CString& candidate : {folder, ParentFolder(folder)}) {
        CString path = candidate + L"application.avf";
        if (FileExists(path)) return path;
    }
    return {};
}

}  // namespace

CIdentification::CIdentification(const CString& module) : m_sModule(module) {
    WriteDiagnosticTrace(L"Vesk::Installation::CIdentification::CIdentification(%s)\n",
                         FormatString(L"Module=\"%s\"", module));
    if (m_sModule.IsEmpty()) m_sModule = GetLocation(LOCATION_FILE_MODULE);
    m_sAVF = FindIdentityFile(m_sModule);
    WriteDiagnosticTrace(L"** sAVF = \"%s\"\n", m_sAVF);

    const CVersionBlockDynamic block(m_sAVF);
    m_bValid = block.IsValid();
    if (!m_bValid) return;

    m_sProductName = block.GetStringValue(L"ProductName");
    KV_ASSERT(!m_sProductName.IsEmpty());
    WriteDiagnosticTrace(L"** ProductName = \"%s\"\n", m_sProductName);

    m_sProductVersion = block.GetStringValue(L"ProductVersion");
    KV_ASSERT(!m_sProductVersion.IsEmpty());
    WriteDiagnosticTrace(L"** ProductVersion (String) = \"%s\"\n", m_sProductVersion);

    m_vProductVersion = block.GetProductVersion();
    KV_ASSERT(m_vProductVersion.size() == 4);
    WriteDiagnosticTrace(L"** ProductVersion (Number) = %s\n",
                         CVersionBase::VersionText(m_vProductVersion));

    m_vFileVersion = block.GetFileVersion();
    KV_ASSERT(m_vFileVersion.size() == 4);
    WriteDiagnosticTrace(L"** FileVersion (Number) = %s\n",
                         CVersionBase::VersionText(m_vFileVersion));

    if (!m_vProductVersion.empty()) {
        m_sVersionLabel.Format(L"%hu.%hu", m_vProductVersion[0], m_vProductVersion[1]);
    }
    WriteDiagnosticTrace(L"** VersionLabel (String) = \"%s\"\n", m_sVersionLabel);

    m_sPrivateBuild = block.GetStringValue(L"PrivateBuild");
    WriteDiagnosticTrace(L"** PrivateBuild (String) = \"%s\"\n", m_sPrivateBuild);
    m_sSpecialBuild = block.GetStringValue(L"SpecialBuild");
    WriteDiagnosticTrace(L"** SpecialBuild (String) = \"%s\"\n", m_sSpecialBuild);

    m_releaseType = KindNamed(m_sSpecialBuild, kReleaseTypes);
    m_buildChannel = KindNamed(m_sPrivateBuild, kBuildChannels);
    m_bSpecialProduct = m_sProductName == kSpecialProductName;
}

CIdentification::~CIdentification() = default;

const CString& CIdentification::GetProductName() const {
    KV_ASSERT(isValid());
    return m_sProductName;
}

}  // namespace Vesk::Installation
