#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "kvutil/platform/CString.h"
#include "kvutil/platform/Registry.h"

namespace Korva::Platform {

/// The keys and values of one hive, and their form as the text of a settings file.
class Hive {
public:
    /// None if the text is damaged: anything that could not be written back without loss. No text
    /// at all, or blanks alone, is an empty hive.
    static std::optional<Hive> Parse(std::string_view json);
    std::string ToJson() const;

    /// A key exists when it or a key beneath it has been added.
    bool HasKey(std::wstring_view path) const;
    const RegistryValue* Find(std::wstring_view path, std::wstring_view name) const;

    // These give whether anything changed.
    bool AddKey(std::wstring_view path);
    bool Set(std::wstring_view path, std::wstring_view name, const RegistryValue& value);

    bool operator==(const Hive&) const = default;

private:
    struct LessNoCase {
        bool operator()(const CString& a, const CString& b) const { return a.CompareNoCase(b) < 0; }
    };
    using Values = std::map<CString, RegistryValue, LessNoCase>;

    std::map<CString, Values, LessNoCase> m_keys;
};

}  // namespace Korva::Platform
