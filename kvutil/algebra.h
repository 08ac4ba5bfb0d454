#pragma once

// Vectors, tensors, Gauss points and direction cosines.

#include "kvutil/algebra/DirCos.h"
#include "kvutil/algebra/Gauss.h"
#include "kvutil/algebra/Scalar.h"
#include "kvutil/algebra/Tensor.h"
#include "kvutil/algebra/Triangle.h"
#include "kvutil/algebra/Vector.h"
