#pragma once

// Reference data: colours, countries, currencies and material grades.

#include "kvutil/refdata/Country.h"
#include "kvutil/refdata/Currency.h"
#include "kvutil/refdata/Materials.h"
#include "kvutil/refdata/Palette.h"
#include "kvutil/refdata/Spectrum.h"
#include "kvutil/units.h"
