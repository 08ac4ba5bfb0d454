#include "kvutil/platform/private/MachineValues.h"

#include <cwchar>
#include <fstream>

#include "kvutil/platform/Path.h"
#include "kvutil/platform/Unicode.h"
#include "kvutil/platform/private/SpecialFolders.h"
#include "kvutil/platform/private/System.h"

namespace Korva::Platform {
namespace {

void SetText(Hive& hive, const wchar_t* key, const wchar_t* name, std::wstring_view text) {
    if (!text.empty()) hive.Set(key, name, RegistryValue::FromText(text));
}

std::wstring FirmwareField(const std::string& name) {
    std::ifstream file("/sys/class/dmi/id/" + name);
    std::string line;
    std::getline(file, line);
    return FromUtf8(line);
}

std::wstring ProcessorField(std::string_view name) {
    return FromUtf8(ReadSystemField("/proc/cpuinfo", name, ':').value_or(""));
}

void AddSystemVersion(Hive& hive) {
    const auto product = ReadSystemField("/etc/os-release", "PRETTY_NAME", '=');
    SetText(hive, kSystemVersionKey, L"ProductName", FromUtf8(product.value_or("Linux")));
    if (const auto kernel = RunningKernel()) {
        SetText(hive, kSystemVersionKey, L"CurrentVersion", kernel->release);
        SetText(hive, kSystemVersionKey, L"CurrentBuildNumber", kernel->build);
    }
}

void AddFolders(Hive& hive) {
    SetText(hive, kShellFoldersKey, L"Common AppData", FromNativePath(MachineConfigFolder()));
    SetText(hive, kSystemVersionKey, L"SystemRoot", FromNativePath(SystemRootFolder()));
    SetText(hive, kSystemControlKey, L"SystemDirectory", FromNativePath(SystemLibraryFolder()));
    SetText(hive, kProgramFoldersKey, L"ProgramFilesDir", FromNativePath(ProgramsFolder()));
    SetText(hive, kProgramFoldersKey, L"CommonFilesDir", FromNativePath(MachineDataFolder()));
}

void AddFirmware(Hive& hive) {
    SetText(hive, kFirmwareKey, L"SystemBiosDate", FirmwareField("bios_date"));
    std::vector<std::wstring> version = {FirmwareField("bios_vendor"),
                                         FirmwareField("bios_version")};
    std::erase(version, L"");
    hive.Set(kFirmwareKey, L"SystemBiosVersion", RegistryValue::FromList(version));
}

void AddProcessor(Hive& hive) {
    if (const std::wstring speed = ProcessorField("cpu MHz"); !speed.empty()) {
        const auto megahertz = static_cast<std::uint32_t>(std::wcstoul(speed.c_str(), nullptr, 10));
        hive.Set(kProcessorKey, L"~MHz", RegistryValue::FromNumber(megahertz));
    }
    SetText(hive, kProcessorKey, L"VendorIdentifier", ProcessorField("vendor_id"));
    SetText(hive, kProcessorKey, L"Identifier", ProcessorField("model name"));
}

}  // namespace

Hive MachineValues() {
    Hive hive;
    AddSystemVersion(hive);
    AddFolders(hive);
    AddFirmware(hive);
    AddProcessor(hive);
    return hive;
}

}  // namespace Korva::Platform
