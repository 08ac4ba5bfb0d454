#include "kvutil/environment/support/private/Registry.h"

#include "kvutil/environment/support/Registry.h"

CString ApplicationKey(const CString& application, const CString& group) {
    return L"Software\\Korva\\" + application + L"\\" + group;
}

std::optional<std::int32_t> ReadRegistryNumber(HKEY root, const CString& subKey,
                                               const CString& name) {
    std::uint32_t value = 0;
    if (!ReadRegistryDword(Korva::Platform::OpenKey(root, subKey).get(), name, value)) return {};
    return static_cast<std::int32_t>(value);
}
