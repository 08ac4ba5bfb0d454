#pragma once

#include <cstddef>

/// The loops of the Fourier transform. All work in place, and all exponents are positive.
namespace Korva::Numerics {

struct ComplexPoints {
    double* re;
    double* im;
    std::size_t count;  ///< A power of two.
};

/// Lets the kernels use vectors of four doubles where the processor has them, or keeps them to
/// two. Answers whether they now use four. Either way the results are the same to the last bit.
bool UseWideVectors(bool wide);

void ScalePoints(ComplexPoints points, double reFactor, double imFactor);

/// Puts the points into bit-reversed order.
void ReversePoints(ComplexPoints points);

/// Takes `re` followed by `im` as one real sequence, and makes a point of each pair of neighbours,
/// in bit-reversed order.
void PairAndReverse(ComplexPoints points);

/// What `PairAndReverse` and then `DecimateInTime` make of 2·count samples, taken from `samples`
/// rather than from the points.
void TransformSamples(const double* samples, ComplexPoints points);

/// The unscaled transform, from bit-reversed to natural order.
void DecimateInTime(ComplexPoints points);

/// The unscaled transform, from natural to bit-reversed order.
void DecimateInFrequency(ComplexPoints points);

/// Goes from the transform of the pairs to that of the real sequence, or back, and multiplies the
/// result by `scale`. Both arrays need one element more than there are points.
void SplitSpectrum(ComplexPoints points, bool inverse, double scale = 1);

}  // namespace Korva::Numerics
