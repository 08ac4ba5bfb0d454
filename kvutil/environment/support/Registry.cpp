/*
 * Reads and writes typed registry values, and merges settings handed out for the machine into the
 * user's own. The readers check the stored type before they touch the out argument.
 * `ReadRemoteConfigurable` builds on them, comparing stamps to decide when the machine's value is
 * copied.
 */
#include "kvutil/environment/support/Registry.h"

#include "kvutil/environment/support/Maintenance.h"
#include "kvutil/environment/support/private/Registry.h"
#include "kvutil/platform/Assertion.h"

using namespace Korva::Platform;

bool OpenRegistryKey(HKEY root, const CString& subKey, HKEY& key, bool create, bool isVolatile) {
    // Only creation is refused; when an existing key is opened, `isVolatile` has no effect.
    if (create && isVolatile) return false;
    UniqueKey opened = create ? CreateKey(root, subKey) : OpenKey(root, subKey);
    if (opened == nullptr) return false;
    // Ownership passes to the caller; without the release, the key would be closed on return.
    key = opened.release();
    return true;
}

bool ReadRegistryDword(HKEY key, const CString& name, std::uint32_t& value) {
    const auto stored = QueryValue(key, name);
    if (!stored || stored->type != REG_DWORD || !stored->Number()) return false;
    value = *stored->Number();
    return true;
}

bool ReadRegistrySwitch(HKEY key, const CString& name, bool& on) {
    std::uint32_t value = 0;
    if (!ReadRegistryDword(key, name, value)) return false;
    // A stored 2 gives true with `on` false: the switch was read, and it is off.
    on = value == 1;
    return true;
}

bool ReadRegistryString(HKEY key, const CString& name, CString& text) {
    const auto stored = QueryValue(key, name);
    if (!stored || (stored->type != REG_SZ && stored->type != REG_EXPAND_SZ)) return false;
    text = stored->Text();
    return true;
}

bool ReadRegistryMultiString(HKEY key, const CString& name, std::vector<CString>& texts) {
    const auto stored = QueryValue(key, name);
    if (!stored || stored->type != REG_MULTI_SZ) return false;
    const std::vector<std::wstring> list = stored->List();
    texts.insert(texts.end(), list.begin(), list.end());
    return true;
}

bool WriteRegistryString(HKEY key, const CString& name, const CString& text, std::uint32_t type) {
    return SetValue(key, name, RegistryValue::FromText(text, type));
}

bool WriteRegistryDword(HKEY key, const CString& name, std::uint32_t value, std::uint32_t type) {
    // An empty name means the key's default value, which is expected to be text. The write below
    // follows even if the check fails.
    KV_ASSERT_AS(!name.IsEmpty() || type == REG_SZ,
                 L"CString(sValue).IsEmpty() ? (dwType == REG_SZ) : true");
    return SetValue(key, name, RegistryValue::FromNumber(value, type));
}

bool ReadRegistryValue(HKEY root, const CString& subKey, const CString& name, CString& text) {
    // The temporary key lives until the end of the full expression, so it is closed only after the
    // read.
    return ReadRegistryString(OpenKey(root, subKey).get(), name, text);
}

CString RemoteConfigurableApplication() {
    const CString product = GetIdentificationProductName();
    return product.IsEmpty() ? GetApplicationName() : product;
}

CString RemoteConfigurableKey(const CString& application) {
    return ApplicationKey(application.IsEmpty() ? RemoteConfigurableApplication() : application,
                          L"Remote Configurable");
}

bool ReadRemoteConfigurable(const CString& name, CString& text, const CString& application) {
    const CString key = RemoteConfigurableKey(application);
    const CString stamps = key + L"\\Stamps";

    CString machineStamp;
    CString machineValue;
    // Both are needed: a machine value without a stamp is never copied, nor is a stamp without a
    // value.
    if (ReadRegistryValue(HKEY_LOCAL_MACHINE, stamps, name, machineStamp) &&
        ReadRegistryValue(HKEY_LOCAL_MACHINE, key, name, machineValue)) {
        CString userStamp;
        // With machine stamp "2" and user stamp "1" or none, the value is copied and the user's
        // stamp becomes "2". From then on the stamps match and a user's change stays, until the
        // machine's stamp differs again.
        if (!ReadRegistryValue(HKEY_CURRENT_USER, stamps, name, userStamp) ||
            userStamp != machineStamp) {
            // The value goes before the stamp. If the program ends between the two, the stamps
            // still differ and the next read copies again.
            WriteRegistryString(CreateKey(HKEY_CURRENT_USER, key).get(), name, machineValue);
            WriteRegistryString(CreateKey(HKEY_CURRENT_USER, stamps).get(), name, machineStamp);
        }
    }
    // The answer comes from the user's key in every case, so a setting that exists only there is
    // found too.
    return ReadRegistryValue(HKEY_CURRENT_USER, key, name, text);
}
