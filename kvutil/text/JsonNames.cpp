#include "kvutil/text/JsonNames.h"

#include <iterator>
#include <vector>

#include "kvutil/text/private/JsonKeys.h"

const CString& JsonNameLookup::GetName(JsonNameID id) {
    // Never destroyed, so that a host's static objects may still write documents as they go.
    static const auto& keys =
        *new std::vector<CString>(std::begin(Korva::kJsonKeys), std::end(Korva::kJsonKeys));
    static const auto& noKey = *new CString;

    const auto index = static_cast<std::size_t>(static_cast<int>(id) - JSON_BASE_INDEX);
    return index < keys.size() ? keys[index] : noKey;
}
