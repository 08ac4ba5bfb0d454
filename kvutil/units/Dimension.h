#pragma once

#include <cstdint>
#include <utility>

#include "kvutil/Export.h"

namespace Korva {

/// The kind of physical quantity that a number is. Every quantity is held in SI units (N, m, kg, s,
/// °C, Pa, J, rad; strain as a ratio); a `Data::CUnit` says how it is shown. The numbers are stored
/// in files and never change.
enum class Dimension : std::int32_t {
    UNDEF = -1,  ///< not recognised
    NONE = 0,    ///< dimensionless

    // The base dimensions, each with a display unit of its own.
    FORCE = 1,
    LENGTH = 2,
    MASS = 3,
    TIME = 4,         ///< short times
    TEMPERATURE = 5,  ///< a difference: no unit has an offset
    DISP = 6,         ///< displacement
    STRESS = 7,
    ACCEL = 8,
    PROP_LEN = 9,  ///< the length in section properties
    ENERGY = 10,
    VEL = 11,
    ANGLE = 12,
    STRAIN = 13,
    TIME_MED = 14,
    TIME_LONG = 15,

    // Products of powers of the base dimensions.
    WORK = 111,
    MOMENT = 112,
    PRESSURE = 113,
    FORCE_PER_LENGTH = 115,
    MOMENT_PER_LENGTH = 116,
    MOMENT_PER_ROTATION = 117,
    STRN = 118,  ///< strain as a plain ratio, whatever the unit of `STRAIN`
    EI = 119,    ///< bending stiffness
    WARP_CONST = 120,
    AREA = 121,
    FIRST_MOMENT_AREA = 122,
    SECOND_MOMENT_AREA = 123,
    VOLUME = 124,
    PER_LENGTH = 125,
    PER_AREA = 126,
    PER_VOLUME = 127,
    CS_AREA = 128,  ///< cross-sectional area
    CS_AREA_PER_LENGTH = 129,
    CURV = 130,  ///< curvature
    INERTIA = 131,
    DENSITY = 132,
    AREA_DENSITY = 133,
    WEIGHT_DENSITY = 134,
    MASS_PER_LENGTH = 135,
    PER_MASS = 136,
    ROTATION = 144,  ///< always in radians
    ANG_VELOCITY = 145,
    ANG_ACCELERATION = 146,
    FLOW_RATE = 147,
    INV_VEL = 148,  ///< inverse velocity
    FREQUENCY = 151,
    ANG_FREQUENCY = 152,
    PERIOD = 153,
    THERMAL_EXP = 161,  ///< coefficient of thermal expansion
    TEMPERATURE_GRAD = 162,
    IMPULSE = 171,
    MOMENTUM = 172,
    ANG_MOMENTUM = 173,
    DAMPING = 174,
    IMPULSE_PER_AREA = 175,
    IMPULSE_PER_LENGTH = 176,
    ANG_DAMPING = 177,
    ENERGY_DENSITY = 182,
    ENERGY_PER_LENGTH = 183,
    COMPLIANCE = 184,
    ENERGY_PER_AREA = 185,
    ENERGY_PER_MASS = 186,
    I_PER_LENGTH = 191,  ///< second moment of area per length
    VOLUME_PER_AREA = 192,
    VOLUME_PER_LENGTH = 193,
    DEGREE = 201,   ///< already in degrees: never converted
    PERCENT = 202,  ///< a fraction, shown a hundred times as large

    // Twins of the members above that measure sections in the unit of `LENGTH`.
    WARP_CONST_IO = 1000020,
    FIRST_MOMENT_AREA_IO = 1000022,
    SECOND_MOMENT_AREA_IO = 1000023,
    CS_AREA_IO = 1000028,
    CS_AREA_PER_LENGTH_IO = 1000029,
    CURV_IO = 1000030,
};

/// The base dimensions are numbered from 1 to this.
inline constexpr int kNumBaseDimensions = 15;

constexpr bool IsBaseDimension(Dimension dimension) {
    return dimension >= Dimension::FORCE && dimension <= Dimension::TIME_LONG;
}

/// Writes 16 integers: entry k is the power of base dimension k in `dimension`, and entry 0 is 0.
/// All are 0 for a number that is no dimension.
KVUTIL_API void UnitFactor(Dimension dimension, int* exponents);

/// Packs two dimensions into one key, `first` in the low half. Each keeps only 16 bits, so `UNDEF`
/// and the `_IO` dimensions do not come back as they went in.
KVUTIL_API unsigned int UnitTable(Dimension first, Dimension second);
KVUTIL_API unsigned int UnitTable(const std::pair<Dimension, Dimension>& dimensions);
KVUTIL_API std::pair<Dimension, Dimension> UnitTable(unsigned int key);

}  // namespace Korva
