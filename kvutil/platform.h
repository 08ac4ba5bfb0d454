#pragma once

// The operating system and the class library: strings, files, time, locale and modules.

#include "kvutil/platform/Assertion.h"
#include "kvutil/platform/Bitmap.h"
#include "kvutil/platform/CString.h"
#include "kvutil/platform/Characters.h"
#include "kvutil/platform/ColourRef.h"
#include "kvutil/platform/Digits.h"
#include "kvutil/platform/Exception.h"
#include "kvutil/platform/File.h"
#include "kvutil/platform/GlobalMemory.h"
#include "kvutil/platform/Locale.h"
#include "kvutil/platform/Module.h"
#include "kvutil/platform/Path.h"
#include "kvutil/platform/Process.h"
#include "kvutil/platform/Processor.h"
#include "kvutil/platform/StringTable.h"
#include "kvutil/platform/Time.h"
#include "kvutil/platform/Unicode.h"
#include "kvutil/platform/WideFormat.h"
#include "kvutil/platform/Wildcard.h"
