#pragma once

// Expression evaluators, the Fourier transform, vibration and fatigue, transformations, fits and
// chart ranges.

#include "kvutil/algebra.h"
#include "kvutil/numerics/CondEvaluate.h"
#include "kvutil/numerics/Evaluate.h"
#include "kvutil/numerics/Fft.h"
#include "kvutil/numerics/Footfall.h"
#include "kvutil/numerics/GenTrans.h"
#include "kvutil/numerics/Geometry.h"
#include "kvutil/numerics/KvRange.h"
#include "kvutil/numerics/LsqPlane.h"
#include "kvutil/numerics/MapTrilinear.h"
#include "kvutil/numerics/ModalCorrelation.h"
#include "kvutil/numerics/ParabolaFit.h"
#include "kvutil/numerics/Rainflow.h"
#include "kvutil/numerics/ResponseSpectrum.h"
