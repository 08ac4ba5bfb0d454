#include "kvutil/platform/private/Hive.h"

#include <charconv>
#include <utility>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "kvutil/platform/Characters.h"
#include "kvutil/platform/Unicode.h"

namespace Korva::Platform {
namespace {

using JsonWriter = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

constexpr wchar_t kKeySeparator = L'\\';
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr const char* kExpandable = "expandable";
constexpr const char* kType = "type";
constexpr const char* kBytes = "bytes";

/// The name as it reads back from a file, so that it is still found afterwards.
CString StoredName(std::wstring_view name) {
    return FromUtf8(ToUtf8(name));
}

/// Without empty parts.
CString StoredPath(std::wstring_view path) {
    CString stored = StoredName(path);
    while (stored.Replace(L"\\\\", L"\\") > 0) {
    }
    return stored.Trim(kKeySeparator);
}

std::string ToHex(std::string_view bytes) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string hex;
    for (const unsigned char byte : bytes) {
        hex += {kDigits[byte / 16], kDigits[byte % 16]};
    }
    return hex;
}

std::optional<std::string> FromHex(std::string_view hex) {
    std::string bytes;
    for (; hex.size() >= 2; hex.remove_prefix(2)) {
        unsigned char byte = 0;
        if (std::from_chars(hex.data(), hex.data() + 2, byte, 16).ptr != hex.data() + 2) break;
        bytes += static_cast<char>(byte);
    }
    return hex.empty() ? std::optional(bytes) : std::nullopt;
}

/// Keeps from the parser two things that no settings file has and that it mishandles: it takes a
/// NUL for the end of the text, and an extreme exponent makes it overflow.
bool IsSafeToParse(std::string_view json) {
    bool inString = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        if (json[i] == '\\') {
            ++i;
        } else if (json[i] == '"') {
            inString = !inString;
        } else if (json[i] == '\0' || (!inString && ToLower(json[i]) == 'e')) {
            return false;
        }
    }
    return true;
}

std::string_view BytesOf(const rapidjson::Value& json) {
    return {json.GetString(), json.GetStringLength()};
}

std::wstring TextOf(const rapidjson::Value& json) {
    return FromUtf8(BytesOf(json));
}

std::optional<RegistryValue> ReadList(const rapidjson::Value& json) {
    std::vector<std::wstring> texts;
    for (const rapidjson::Value& item : json.GetArray()) {
        if (!item.IsString()) return std::nullopt;
        texts.push_back(TextOf(item));
    }
    return RegistryValue::FromList(texts);
}

std::optional<RegistryValue> ReadTaggedValue(const rapidjson::Value& json) {
    if (json.MemberCount() == 1 && json.HasMember(kExpandable) && json[kExpandable].IsString()) {
        return RegistryValue::FromText(TextOf(json[kExpandable]), REG_EXPAND_SZ);
    }
    if (json.MemberCount() == 2 && json.HasMember(kType) && json[kType].IsUint() &&
        json.HasMember(kBytes) && json[kBytes].IsString()) {
        if (auto bytes = FromHex(BytesOf(json[kBytes]))) {
            return RegistryValue{json[kType].GetUint(), std::move(*bytes)};
        }
    }
    return std::nullopt;
}

std::optional<RegistryValue> ReadValue(const rapidjson::Value& json) {
    if (json.IsUint()) return RegistryValue::FromNumber(json.GetUint());
    if (json.IsInt()) return RegistryValue::FromNumber(static_cast<std::uint32_t>(json.GetInt()));
    if (json.IsString()) return RegistryValue::FromText(TextOf(json));
    if (json.IsArray()) return ReadList(json);
    if (json.IsObject()) return ReadTaggedValue(json);
    return std::nullopt;
}

void WriteBytes(JsonWriter& writer, const std::string& bytes) {
    writer.String(bytes.c_str(), static_cast<rapidjson::SizeType>(bytes.size()));
}

void WriteText(JsonWriter& writer, std::wstring_view text) {
    WriteBytes(writer, ToUtf8(text));
}

/// Takes the most readable form that gives the same bytes back.
void WriteValue(JsonWriter& writer, const RegistryValue& value) {
    if (value.type == REG_DWORD && value.Number()) {
        writer.Uint(*value.Number());
    } else if (value == RegistryValue::FromText(value.Text())) {
        WriteText(writer, value.Text());
    } else if (value == RegistryValue::FromList(value.List())) {
        writer.StartArray();
        for (const std::wstring& text : value.List()) {
            WriteText(writer, text);
        }
        writer.EndArray();
    } else if (value == RegistryValue::FromText(value.Text(), REG_EXPAND_SZ)) {
        writer.StartObject();
        writer.Key(kExpandable);
        WriteText(writer, value.Text());
        writer.EndObject();
    } else {
        writer.StartObject();
        writer.Key(kType);
        writer.Uint(value.type);
        writer.Key(kBytes);
        WriteBytes(writer, ToHex(value.bytes));
        writer.EndObject();
    }
}

}  // namespace

std::optional<Hive> Hive::Parse(std::string_view json) {
    if (json.starts_with(kByteOrderMark)) json.remove_prefix(kByteOrderMark.size());
    // As a file just made by hand, or by `touch` or `echo`: blanks alone hold no settings.
    if (json.find_first_not_of(" \t\r\n") == std::string_view::npos) return Hive();
    if (!IsSafeToParse(json)) return std::nullopt;

    rapidjson::Document document;
    document.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag>(
        json.data(), json.size());
    if (document.HasParseError() || !document.IsObject()) return std::nullopt;

    Hive hive;
    for (const auto& key : std::as_const(document).GetObject()) {
        if (!key.value.IsObject()) return std::nullopt;
        Values& values = hive.m_keys[StoredPath(TextOf(key.name))];
        for (const auto& member : key.value.GetObject()) {
            const std::optional<RegistryValue> value = ReadValue(member.value);
            if (!value || !values.emplace(TextOf(member.name), *value).second) return std::nullopt;
        }
    }
    return hive;
}

std::string Hive::ToJson() const {
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    writer.StartObject();
    for (const auto& [path, values] : m_keys) {
        WriteText(writer, path);
        writer.StartObject();
        for (const auto& [name, value] : values) {
            WriteText(writer, name);
            WriteValue(writer, value);
        }
        writer.EndObject();
    }
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + '\n';
}

bool Hive::HasKey(std::wstring_view path) const {
    const CString key = StoredPath(path);
    if (key.IsEmpty() || m_keys.contains(key)) return true;

    const CString prefix = key + kKeySeparator;
    const auto next = m_keys.lower_bound(prefix);
    return next != m_keys.end() && EqualsNoCase(next->first.Left(prefix.GetLength()), prefix);
}

const RegistryValue* Hive::Find(std::wstring_view path, std::wstring_view name) const {
    const auto key = m_keys.find(StoredPath(path));
    if (key == m_keys.end()) return nullptr;
    const auto value = key->second.find(StoredName(name));
    return value != key->second.end() ? &value->second : nullptr;
}

bool Hive::AddKey(std::wstring_view path) {
    return !HasKey(path) && m_keys.try_emplace(StoredPath(path)).second;
}

bool Hive::Set(std::wstring_view path, std::wstring_view name, const RegistryValue& value) {
    const RegistryValue* old = Find(path, name);
    if (old != nullptr && *old == value) return false;
    m_keys[StoredPath(path)][StoredName(name)] = value;
    return true;
}

}  // namespace Korva::Platform
