#pragma once

#include <vector>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"
#include "kvutil/platform/Time.h"

/// When the machine was started. Throws `Vesk::CGenericException*` if that is not known.
KVUTIL_API CTime GetSystemStartTime();

/// The computer's whole name, or "Unknown".
KVUTIL_API CString HostComputerName();

/// One line with the processor's speed, maker and model; empty if any is not known.
KVUTIL_API CString CpuDescription();

/// The lines with which a support log starts: time, time zone, system, hardware and folders.
KVUTIL_API std::vector<CString> WriteSystemInfoHeader();
