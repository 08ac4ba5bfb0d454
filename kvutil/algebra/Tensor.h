#pragma once

namespace Korva {

/// A 2 x 2 tensor, row by row.
template <class T>
struct Tens2 {
    T t11{}, t12{};
    T t21{}, t22{};

    friend constexpr bool operator==(const Tens2&, const Tens2&) = default;
};

/// A symmetric 3 x 3 tensor: its lower triangle, row by row.
template <class T>
struct TensSym3 {
    T t11{};
    T t21{}, t22{};
    T t31{}, t32{}, t33{};

    friend constexpr bool operator==(const TensSym3&, const TensSym3&) = default;
};

}  // namespace Korva
