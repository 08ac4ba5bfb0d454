#pragma once

#include <cstdint>

#include "kvutil/Export.h"

namespace Korva {

/// An identifier that is unique within the process and sorts in the order of creation. Copies keep
/// the identifier. Objects may be made on any thread.
class KVUTIL_API CExtensibleEnum {
public:
    CExtensibleEnum();

    bool operator<(const CExtensibleEnum& other) const { return m_id < other.m_id; }

private:
    std::uint32_t m_id;
};

}  // namespace Korva
