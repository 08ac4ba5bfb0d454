#pragma once

#include <string>

#include <rapidjson/document.h>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

namespace Korva {

/// A JSON string with its own copy, in `allocator`, of the text up to its first NUL. An unpaired
/// surrogate becomes U+FFFD.
KVUTIL_API rapidjson::Value CStrToRJ(const CString& text,
                                     rapidjson::Document::AllocatorType& allocator);

namespace Util {

class KVUTIL_API JSONUtility {
public:
    /// The document as compact JSON. Throws `std::range_error` when it holds a NaN or an infinity,
    /// or, with the text "bad conversion", a string that is not UTF-8.
    static std::wstring GetJsonString(const rapidjson::Document& document);
};

}  // namespace Util
}  // namespace Korva
