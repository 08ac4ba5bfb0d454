#include <bit>
#include <cstring>

#include "kvutil/platform/Registry.h"
#include "kvutil/platform/Unicode.h"

namespace Korva::Platform {
namespace {

static_assert(std::endian::native == std::endian::little);

std::wstring Units(const std::string& bytes) {
    std::u16string units(bytes.size() / sizeof(char16_t), 0);
    std::memcpy(units.data(), bytes.data(), units.size() * sizeof(char16_t));
    return {units.begin(), units.end()};
}

}  // namespace

RegistryValue RegistryValue::FromNumber(std::uint32_t number, std::uint32_t type) {
    return {type, std::string(reinterpret_cast<const char*>(&number), sizeof number)};
}

RegistryValue RegistryValue::FromText(std::wstring_view text, std::uint32_t type) {
    return {type, ToUtf16Bytes(std::wstring(text) + L'\0')};
}

RegistryValue RegistryValue::FromList(const std::vector<std::wstring>& texts) {
    std::wstring joined;
    for (const std::wstring& text : texts) {
        joined += text + L'\0';
    }
    return FromText(joined, REG_MULTI_SZ);
}

std::optional<std::uint32_t> RegistryValue::Number() const {
    std::uint32_t number = 0;
    if (bytes.size() != sizeof number) return std::nullopt;
    std::memcpy(&number, bytes.data(), sizeof number);
    return number;
}

std::wstring RegistryValue::Text() const {
    const std::wstring units = Units(bytes);
    return units.substr(0, units.find(L'\0'));
}

std::vector<std::wstring> RegistryValue::List() const {
    const std::wstring units = Units(bytes);
    if (units.starts_with(std::wstring(2, L'\0'))) return {std::wstring()};

    std::vector<std::wstring> texts;
    for (std::size_t start = 0;;) {
        const std::size_t end = units.find(L'\0', start);
        if (end == units.npos || end == start) return texts;
        texts.push_back(units.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace Korva::Platform
