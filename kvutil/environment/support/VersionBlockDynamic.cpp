#include "kvutil/environment/support/VersionBlockDynamic.h"

#include "kvutil/platform/Assertion.h"

namespace Vesk {

CVersionBlockDynamic::CVersionBlockDynamic(const CString& path)
    : m_pVersionBuffer(ReadVersionBuffer(path)), m_bValid(m_pVersionBuffer != nullptr) {}

CVersionBlockDynamic::~CVersionBlockDynamic() = default;

CString CVersionBlockDynamic::GetStringValue(const CString& name) const {
    KV_ASSERT(m_bValid);
    return CVersionBase::GetStringValue(name, m_pVersionBuffer.get(), m_strings);
}

CVersionBase::Version CVersionBlockDynamic::GetFileVersion() const {
    KV_ASSERT(m_bValid);
    return CVersionBase::GetFileVersion(m_pVersionBuffer.get());
}

CVersionBase::Version CVersionBlockDynamic::GetProductVersion() const {
    KV_ASSERT(m_bValid);
    return CVersionBase::GetProductVersion(m_pVersionBuffer.get());
}

}  // namespace Vesk
