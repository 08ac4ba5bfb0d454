#pragma once

/// Conversions between imperial and SI units for design codes, from the exact definitions of the
/// pound-force, the pound and the inch, which the unit catalogue uses too. The inch is applied one
/// power at a time.
namespace Korva::ImpConv {

// The exact definitions.
inline constexpr double kNewtonsPerPoundForce = 4.4482216152605;
inline constexpr double kKilogramsPerPound = 0.45359237;
inline constexpr double kMetresPerInch = 0.0254;
inline constexpr double kMetresPerFoot = 0.3048;

inline constexpr double kNewtonsPerKip = 1000 * kNewtonsPerPoundForce;
inline constexpr double kNewtonMetresPerKipInch = kNewtonsPerKip * kMetresPerInch;
inline constexpr double kPascalsPerKsi = kNewtonsPerKip / (kMetresPerInch * kMetresPerInch);

// clang-format off
constexpr double kip_to_N(double kip)        { return kip * kNewtonsPerKip; }
constexpr double N_to_kip(double n)          { return n / kNewtonsPerKip; }

constexpr double kip_in_to_Nm(double kipIn)  { return kipIn * kNewtonMetresPerKipInch; }
constexpr double Nm_to_kip_in(double nm)     { return nm / kNewtonMetresPerKipInch; }

constexpr double ksi_to_Pa(double ksi)       { return ksi * kPascalsPerKsi; }
constexpr double Pa_to_ksi(double pa)        { return pa / kPascalsPerKsi; }

constexpr double inches_to_m(double inches)  { return inches * kMetresPerInch; }
constexpr double m_to_inches(double m)       { return m / kMetresPerInch; }

constexpr double in2_to_m2(double in2)       { return inches_to_m(inches_to_m(in2)); }
constexpr double m2_to_in2(double m2)        { return m_to_inches(m_to_inches(m2)); }

constexpr double in3_to_m3(double in3)       { return inches_to_m(in2_to_m2(in3)); }
constexpr double m3_to_in3(double m3)        { return m_to_inches(m2_to_in2(m3)); }

constexpr double in4_to_m4(double in4)       { return in2_to_m2(in2_to_m2(in4)); }
constexpr double m4_to_in4(double m4)        { return m2_to_in2(m2_to_in2(m4)); }

constexpr double in6_to_m6(double in6)       { return in3_to_m3(in3_to_m3(in6)); }
constexpr double m6_to_in6(double m6)        { return m3_to_in3(m3_to_in3(m6)); }
// clang-format on

}  // namespace Korva::ImpConv
