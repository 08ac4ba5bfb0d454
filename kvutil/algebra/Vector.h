/*
 * Provides small vectors for plane and space, with componentwise arithmetic and the dot product,
 * cross product and length built on it. The compound operators go through the binary ones, and
 * Norm goes through Dot, so a change to one of those carries over to its dependants.
 */
#pragma once

#include <cmath>

namespace Korva {

/// A point or vector in a plane.
template <class T>
struct Vec2 {
    // The initialisers make a default vector the zero vector, not an indeterminate one.
    T x{};
    T y{};

    constexpr Vec2& operator+=(const Vec2& v) { return *this = *this + v; }
    constexpr Vec2& operator-=(const Vec2& v) { return *this = *this - v; }

    // Compares components exactly, without a tolerance, so results that differ by rounding are
    // unequal, and a vector holding a NaN is not equal to itself.
    friend constexpr bool operator==(const Vec2&, const Vec2&) = default;
    friend constexpr Vec2 operator+(const Vec2& a, const Vec2& b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(const Vec2& a, const Vec2& b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator-(const Vec2& v) { return {-v.x, -v.y}; }
    friend constexpr Vec2 operator*(const Vec2& v, T s) { return {v.x * s, v.y * s}; }
    friend constexpr Vec2 operator*(T s, const Vec2& v) { return v * s; }
    // Nothing checks for a zero divisor: with floating-point components the result is infinite or
    // NaN.
    friend constexpr Vec2 operator/(const Vec2& v, T s) { return {v.x / s, v.y / s}; }
};

/// A point or vector in space.
template <class T>
struct Vec3 {
    T x{};
    T y{};
    T z{};

    constexpr Vec3& operator+=(const Vec3& v) { return *this = *this + v; }
    constexpr Vec3& operator-=(const Vec3& v) { return *this = *this - v; }

    friend constexpr bool operator==(const Vec3&, const Vec3&) = default;
    friend constexpr Vec3 operator+(const Vec3& a, const Vec3& b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend constexpr Vec3 operator-(const Vec3& a, const Vec3& b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    friend constexpr Vec3 operator-(const Vec3& v) { return {-v.x, -v.y, -v.z}; }
    friend constexpr Vec3 operator*(const Vec3& v, T s) { return {v.x * s, v.y * s, v.z * s}; }
    friend constexpr Vec3 operator*(T s, const Vec3& v) { return v * s; }
    friend constexpr Vec3 operator/(const Vec3& v, T s) { return {v.x / s, v.y / s, v.z / s}; }
};

template <class T>
constexpr T Dot(const Vec2<T>& a, const Vec2<T>& b) {
    return a.x * b.x + a.y * b.y;
}

template <class T>
constexpr T Dot(const Vec3<T>& a, const Vec3<T>& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

/// Positive when `b` lies counter-clockwise from `a`.
template <class T>
constexpr T Cross(const Vec2<T>& a, const Vec2<T>& b) {
    // From (1, 0) to (0, 1) this gives 1; swapping the two gives -1, and parallel vectors give 0.
    return a.x * b.y - a.y * b.x;
}

template <class T>
constexpr Vec3<T> Cross(const Vec3<T>& a, const Vec3<T>& b) {
    // Right-handed: (1, 0, 0) and (0, 1, 0) give (0, 0, 1). The order of the arguments decides the
    // sign.
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

template <class T>
T Norm(const Vec2<T>& v) {
    // The components are squared first, so doubles beyond about 1e154 overflow to infinity even
    // where the length itself would fit.
    return std::sqrt(Dot(v, v));
}

template <class T>
T Norm(const Vec3<T>& v) {
    return std::sqrt(Dot(v, v));
}

}  // namespace Korva
