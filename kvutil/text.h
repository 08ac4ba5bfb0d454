#pragma once

// Text and value utilities.

#include "kvutil/algebra.h"
#include "kvutil/platform.h"
#include "kvutil/text/Encoding.h"
#include "kvutil/text/NumberText.h"
