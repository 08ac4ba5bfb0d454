#include "kvutil/environment/support/SystemInfo.h"

#include <cstddef>
#include <utility>

#include "kvutil/environment/support/Exceptions.h"
#include "kvutil/environment/support/Locator.h"
#include "kvutil/environment/support/Registry.h"
#include "kvutil/environment/support/private/Registry.h"
#include "kvutil/platform/private/MachineValues.h"
#include "kvutil/platform/private/System.h"

using namespace Korva::Platform;

namespace {

using Lines = std::vector<CString>;

constexpr double kMinutesPerHour = 60.0;

struct MachineText {
    const wchar_t* group;
    const wchar_t* key;
    const wchar_t* name;
};

// clang-format off
constexpr MachineText kMachineTexts[] = {
    {L"OS",       kSystemVersionKey,  L"ProductName"},
    {L"OS",       kSystemVersionKey,  L"CurrentVersion"},
    {L"OS",       kSystemVersionKey,  L"CSDVersion"},
    {L"OS",       kSystemVersionKey,  L"CurrentBuildNumber"},
    {L"Folders",  kShellFoldersKey,   L"Common AppData"},
    {L"Folders",  kShellFoldersKey,   L"Common Desktop"},
    {L"Folders",  kSystemVersionKey,  L"SystemRoot"},
    {L"Folders",  kSystemControlKey,  L"SystemDirectory"},
    {L"Folders",  kProgramFoldersKey, L"ProgramFilesDir"},
    {L"Folders",  kProgramFoldersKey, L"CommonFilesDir"},
    {L"Hardware", kFirmwareKey,       L"SystemBiosDate"},
};
// clang-format on

constexpr std::pair<const wchar_t*, ELocation> kLocations[] = {
    {L"LOCATION_FILE_MODULE", LOCATION_FILE_MODULE},
    {L"LOCATION_DIR_PROGRAM", LOCATION_DIR_PROGRAM},
    {L"LOCATION_DIR_USERKORVADATA", LOCATION_DIR_USERKORVADATA},
};

void AddTimeZone(Lines& lines) {
    const std::optional<TimeZone> zone = CurrentTimeZone();
    if (!zone) {
        lines.emplace_back(L"GetTimeZoneInformation Error");
    } else if (zone->daylightInForce) {
        lines.push_back(L"DST active. Timezone: " + zone->daylightName);
        lines.push_back(L"Standard Timezone name: " + zone->standardName);
        lines.push_back(FormatString(L"Standard bias: %.1f", zone->standardBias / kMinutesPerHour));
        lines.push_back(FormatString(L"Daylight bias: %.1f", zone->daylightBias / kMinutesPerHour));
    } else {
        lines.push_back(L"Timezone name: " + zone->standardName + L" no DST");
        lines.push_back(FormatString(L"Standard bias: %.1f (%d)",
                                     zone->standardBias / kMinutesPerHour, zone->standardBias));
    }
}

void AddMachineValues(Lines& lines) {
    for (const MachineText& row : kMachineTexts) {
        if (CString text; ReadRegistryValue(HKEY_LOCAL_MACHINE, row.key, row.name, text)) {
            lines.push_back(FormatString(L"%s::%s=%s", row.group, row.name, text));
        }
    }

    Lines firmware;
    ReadRegistryMultiString(OpenKey(HKEY_LOCAL_MACHINE, kFirmwareKey).get(), L"SystemBiosVersion",
                            firmware);
    for (std::size_t i = 0; i < firmware.size(); ++i) {
        lines.push_back(FormatString(L"Hardware::SystemBiosVersion (%Id)=%s", i, firmware[i]));
    }
}

}  // namespace

CTime GetSystemStartTime() {
    const std::optional<CTime> start = BootTime();
    if (!start) throw new Vesk::CGenericException(L"Unable to retrieve net statistics");
    return *start;
}

CString HostComputerName() {
    const CString name = HostName();
    return name.IsEmpty() ? L"Unknown" : name;
}

CString CpuDescription() {
    const auto megahertz = ReadRegistryNumber(HKEY_LOCAL_MACHINE, kProcessorKey, L"~MHz");
    CString vendor;
    CString model;
    if (!megahertz ||
        !ReadRegistryValue(HKEY_LOCAL_MACHINE, kProcessorKey, L"VendorIdentifier", vendor) ||
        !ReadRegistryValue(HKEY_LOCAL_MACHINE, kProcessorKey, L"Identifier", model)) {
        return {};
    }
    return FormatString(L"Hardware::id= %d MHz, %s, %s", *megahertz, vendor, model);
}

std::vector<CString> WriteSystemInfoHeader() {
    const CTime now = CTime::GetCurrentTime();
    Lines lines = {now.Format(L"Diagnostics started (LOCAL time): %c"),
                   now.FormatGmt(L"UTC time: %c")};
    AddTimeZone(lines);
    lines.push_back(L"::HostName=" + HostComputerName());
    AddMachineValues(lines);
    lines.push_back(CpuDescription());
    for (const auto& [name, location] : kLocations) {
        lines.push_back(FormatString(L"PathLocation::%s=%s", name, GetLocation(location)));
    }
    lines.insert(lines.end(), {L":-------------------------", L":"});
    return lines;
}
