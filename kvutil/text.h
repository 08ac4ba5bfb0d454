#pragma once

// Text and value utilities.

#include "kvutil/algebra.h"
#include "kvutil/platform.h"
#include "kvutil/text/Direction.h"
#include "kvutil/text/Encoding.h"
#include "kvutil/text/ExtensibleEnum.h"
#include "kvutil/text/GenValue.h"
#include "kvutil/text/HostBases.h"
#include "kvutil/text/JsonNames.h"
#include "kvutil/text/JsonText.h"
#include "kvutil/text/NumberText.h"
#include "kvutil/text/RecordBase.h"
#include "kvutil/text/UniqueName.h"
#include "kvutil/text/Vbool6.h"
