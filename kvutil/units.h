#pragma once

// Dimensions, display units and the writing of numbers and quantities.

#include "kvutil/text.h"
#include "kvutil/units/BaseUnits.h"
#include "kvutil/units/DesFormat.h"
#include "kvutil/units/DimDouble.h"
#include "kvutil/units/Dimension.h"
#include "kvutil/units/Figures.h"
#include "kvutil/units/Format.h"
#include "kvutil/units/ImpConv.h"
#include "kvutil/units/NumFormat.h"
#include "kvutil/units/NumRange.h"
#include "kvutil/units/QuantityText.h"
#include "kvutil/units/Unit.h"
#include "kvutil/units/UnitText.h"
