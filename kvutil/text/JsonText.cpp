/*
 * Carries text between the program's wide strings and the UTF-8 that RapidJSON works with, once in
 * each direction.
 */
#include "kvutil/text/JsonText.h"

#include <stdexcept>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "kvutil/platform/Unicode.h"

namespace Korva {

rapidjson::Value CStrToRJ(const CString& text, rapidjson::Document::AllocatorType& allocator) {
    const std::string bytes = Platform::ToUtf8(text.GetString());
    // The allocator makes the value copy the bytes; without it the value would point into a local
    // string that ends with this call.
    return {bytes.c_str(), static_cast<rapidjson::SizeType>(bytes.size()), allocator};
}

std::wstring Util::JSONUtility::GetJsonString(const rapidjson::Document& document) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    if (!document.Accept(writer)) throw std::range_error("JSON cannot hold a NaN or an infinity");
    return Platform::FromUtf8({buffer.GetString(), buffer.GetSize()}, Platform::OnMalformed::Throw);
}

}  // namespace Korva
