#pragma once

#include "kvutil/platform/private/Hive.h"

namespace Korva::Platform {

/// The registry keys of the machine hive that describe the running system.
inline constexpr const wchar_t* kSystemVersionKey =
    L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
inline constexpr const wchar_t* kProgramFoldersKey =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
inline constexpr const wchar_t* kShellFoldersKey =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
inline constexpr const wchar_t* kSystemControlKey = L"SYSTEM\\CurrentControlSet\\Control\\Windows";
inline constexpr const wchar_t* kFirmwareKey = L"HARDWARE\\DESCRIPTION\\System";
inline constexpr const wchar_t* kProcessorKey =
    L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";

/// Those keys, with the values that this system can supply.
Hive MachineValues();

}  // namespace Korva::Platform
