/*
 * Wraps one double in a class so that code can name quantities while the arithmetic stays that of
 * plain doubles. The operators unwrap their operands, compute, and wrap the result again; those
 * between two quantities pass on to the ones that take a double. The free functions give the type
 * the usual maths calls at global scope, where an unqualified call finds them through its
 * argument. There is no implicit conversion to double, so a plain number has to be fetched with
 * `Double()`.
 */
#pragma once

#include <cmath>
#include <compare>

/// A design quantity in SI units. It behaves exactly as the double that it holds: dimensions are
/// named for the reader and are not checked.
class CDimDouble {
public:
    // It has no enumerators but a fixed underlying type, so `{}` is a valid value of it. The
    // operators below pass that as their second argument.
    enum Dimension : int {};

    constexpr CDimDouble() = default;
    // The second argument is required, so a bare double does not become a quantity by itself,
    // although one can be assigned to an existing quantity.
    constexpr CDimDouble(double value, Dimension) : CDimDouble(value, 0, 0, 0) {}

    constexpr CDimDouble& operator=(double value) {
        m_value = value;
        return *this;
    }

    constexpr double Double() const { return m_value; }

    constexpr CDimDouble operator-() const { return {-m_value, {}}; }

    constexpr CDimDouble operator+(double x) const { return {m_value + x, {}}; }
    constexpr CDimDouble operator-(double x) const { return {m_value - x, {}}; }
    constexpr CDimDouble operator*(double x) const { return {m_value * x, {}}; }
    // Division by zero is not trapped: in IEEE arithmetic it gives an infinity or NaN, which
    // `_finite` reports as false.
    constexpr CDimDouble operator/(double x) const { return {m_value / x, {}}; }

    constexpr CDimDouble operator+(CDimDouble x) const { return *this + x.m_value; }
    constexpr CDimDouble operator-(CDimDouble x) const { return *this - x.m_value; }
    constexpr CDimDouble operator*(CDimDouble x) const { return *this * x.m_value; }
    constexpr CDimDouble operator/(CDimDouble x) const { return *this / x.m_value; }

    constexpr CDimDouble& operator+=(double x) { return *this = *this + x; }
    constexpr CDimDouble& operator-=(double x) { return *this = *this - x; }
    constexpr CDimDouble& operator*=(double x) { return *this = *this * x; }
    constexpr CDimDouble& operator/=(double x) { return *this = *this / x; }

    constexpr CDimDouble& operator+=(CDimDouble x) { return *this += x.m_value; }
    constexpr CDimDouble& operator-=(CDimDouble x) { return *this -= x.m_value; }
    constexpr CDimDouble& operator*=(CDimDouble x) { return *this *= x.m_value; }
    constexpr CDimDouble& operator/=(CDimDouble x) { return *this /= x.m_value; }

    friend constexpr CDimDouble operator+(double a, CDimDouble b) { return {a + b.m_value, {}}; }
    friend constexpr CDimDouble operator-(double a, CDimDouble b) { return {a - b.m_value, {}}; }
    friend constexpr CDimDouble operator*(double a, CDimDouble b) { return {a * b.m_value, {}}; }
    friend constexpr CDimDouble operator/(double a, CDimDouble b) { return {a / b.m_value, {}}; }

    // The left side stays a plain double, so a running total kept as a double can take in
    // quantities.
    friend constexpr double& operator+=(double& a, CDimDouble b) { return a += b.m_value; }
    friend constexpr double& operator-=(double& a, CDimDouble b) { return a -= b.m_value; }
    friend constexpr double& operator*=(double& a, CDimDouble b) { return a *= b.m_value; }
    friend constexpr double& operator/=(double& a, CDimDouble b) { return a /= b.m_value; }

    constexpr bool operator==(const CDimDouble&) const = default;
    constexpr std::partial_ordering operator<=>(const CDimDouble&) const = default;
    constexpr bool operator==(double x) const { return m_value == x; }
    // The ordering is partial because NaN is neither less than, equal to nor greater than any
    // number. The compiler also uses this operator for the reversed form, such as `1.0 < x`.
    constexpr std::partial_ordering operator<=>(double x) const { return m_value <=> x; }

private:
    /// The powers of the dimension are not kept.
    constexpr CDimDouble(double value, int, int, int) : m_value(value) {}

    double m_value = 0;
};

inline CDimDouble pow(const CDimDouble& base, int exponent) {
    return {std::pow(base.Double(), exponent), {}};
}

inline CDimDouble pow(const CDimDouble& base, const CDimDouble& exponent) {
    return {std::pow(base.Double(), exponent.Double()), {}};
}

/// Without this overload a fractional exponent would silently be cut to an `int`.
inline CDimDouble pow(const CDimDouble& base, double exponent) {
    return {std::pow(base.Double(), exponent), {}};
}

// A negative value gives NaN, as with `std::sqrt`.
inline CDimDouble sqrt(const CDimDouble& x) {
    return {std::sqrt(x.Double()), {}};
}

// The `std::` matters: an unqualified call with a double could pick the C function for `int` and
// cut off the fraction.
inline CDimDouble abs(const CDimDouble& x) {
    return {std::abs(x.Double()), {}};
}

inline bool _finite(const CDimDouble& x) {
    return std::isfinite(x.Double());
}
