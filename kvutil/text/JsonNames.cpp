#include "kvutil/text/JsonNames.h"

#include <iterator>
#include <vector>

#include "kvutil/text/private/JsonKeys.h"

const CString& JsonNameLookup::GetName(JsonNameID id) {
    static const std::vector<CString> keys(std::begin(Korva::kJsonKeys),
                                           std::end(Korva::kJsonKeys));
    static const CString noKey;

    const auto index = static_cast<std::size_t>(static_cast<int>(id) - JSON_BASE_INDEX);
    return index < keys.size() ? keys[index] : noKey;
}
