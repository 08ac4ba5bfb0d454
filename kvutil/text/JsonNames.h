#pragma once

#include <cstdint>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

/// Identifies a key of the JSON documents of the house's programs. The identifiers run from 0 to
/// 1449; those without a name here are written as `JsonNameID{433}` or cast from an `int`.
enum class JsonNameID : std::int32_t {
    MapUnknown = 0,
    Name = 899,
    Sid = 1188,
};

class KVUTIL_API JsonNameLookup {
public:
    virtual ~JsonNameLookup() = default;

    /// The key's text, which several identifiers may share. It is empty for 358 and for an
    /// identifier outside the table. The reference stays valid, and any thread may call this.
    static const CString& GetName(JsonNameID id);

private:
    static constexpr int JSON_BASE_INDEX = 0;
};
