#pragma once

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

namespace Korva {

/// The five kinds of response spectrum.
enum class SpecOutput : int {
    DISPLACEMENT = 0,
    VELOCITY = 1,
    PSEUDO_VELOCITY = 2,
    ACCELERATION = 3,
    PSEUDO_ACCELERATION = 4,
};

/// The code ("PSEUDO_VELOCITY") and the label ("Pseudo velocity"); empty for any other value.
KVUTIL_API CString SpecName(SpecOutput output);
KVUTIL_API CString SpecLabel(SpecOutput output);

/// Reads a code in any case, whole or with its last word cut to DISP, VEL, ACC or ACCEL. An empty
/// text gives `fallback` and true; an unknown one gives `fallback` and false.
KVUTIL_API bool SpecID(const CString& text, SpecOutput& output, const SpecOutput& fallback);

/// The peak response to a ground-acceleration `record` of a damped oscillator that starts at rest,
/// for each of the `periods`, in the units of the input. The record runs straight between its
/// samples, and the free vibration after it counts too. Peaks during the record are read at least
/// ten times a period, so one that falls between two readings comes out up to 5% low. The response
/// is linear in the record: s times the record gives s times every output, for any scale s.
///
/// Each output is null or takes `numPeriods` values. `displacement` (D) and `velocity` are relative
/// to the ground and `acceleration` is absolute; the pseudo values are D·ω and D·ω².
///
/// Does nothing without periods. Otherwise throws `std::invalid_argument`, with nothing written,
/// unless there is a sample, the time step and periods are positive and finite, and the damping
/// ratio lies in [0, 1). NaN in the record gives NaN.
KVUTIL_API void SpectralValues(const double* record, double timeStep, int numSamples,
                               const double* periods, int numPeriods, double damping,
                               double* displacement, double* velocity, double* pseudoVelocity,
                               double* acceleration, double* pseudoAcceleration);

/// The size of the first peak, and so the largest, of each quantity in the free vibration of an
/// oscillator of circular frequency `omega`. A starting value counts only if it is a turning point.
/// Throws `std::invalid_argument` unless `omega` is positive and `damping` lies in [0, 1).
KVUTIL_API void MaxFreeResponse(double omega, double damping, double initialDisplacement,
                                double initialVelocity, double& displacement, double& velocity,
                                double& acceleration);

}  // namespace Korva
