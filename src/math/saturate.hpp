#pragma once
// The one home for turning a number from outside (a server message, a data file,
// the command line) into an integer, and for sums of outside integers. A cast of an
// out-of-range floating-point value to an integer, and a signed overflow, are
// undefined behaviour; here every result is the nearest value the type can hold.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <utility>

namespace vanto::math {

// Truncated toward zero and clamped to T's range; NaN gives `if_nan`. Infinities
// give the bound of their sign.
template <std::integral T>
constexpr T saturate_cast(double v, T if_nan = T{0}) {
    using L = std::numeric_limits<T>;
    if (v != v) return if_nan;
    // 2^digits is the first value past the largest; a power of two is exact in a
    // double for every integer width.
    constexpr double past_max = [] {
        double p = 1.0;
        for (int i = 0; i < L::digits; ++i) p *= 2.0;
        return p;
    }();
    if (v >= past_max) return L::max();
    if constexpr (L::is_signed) {
        constexpr double min = static_cast<double>(L::min());
        if (v <= min) return L::min();
    } else {
        if (v <= -1.0) return T{0};
    }
    return static_cast<T>(v);
}

// An integer of another width, clamped to T's range.
template <std::integral T, std::integral U>
constexpr T saturate_cast(U v) {
    using L = std::numeric_limits<T>;
    if (std::cmp_less(v, L::min())) return L::min();
    if (std::cmp_greater(v, L::max())) return L::max();
    return static_cast<T>(v);
}

// Rounded to the nearest whole number (halves away from zero), then as saturate_cast.
template <std::integral T>
T round_saturate(double v, T if_nan = T{0}) {
    if (v != v) return if_nan;
    return saturate_cast<T>(std::round(v), if_nan);
}

// Sums, differences and products that stop at the type's bounds.
template <std::integral T>
constexpr T add_sat(T a, T b) {
    T r{};
    if (!__builtin_add_overflow(a, b, &r)) return r;
    if constexpr (std::numeric_limits<T>::is_signed) {
        return b < 0 ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
    } else {
        return std::numeric_limits<T>::max();
    }
}

template <std::integral T>
constexpr T sub_sat(T a, T b) {
    T r{};
    if (!__builtin_sub_overflow(a, b, &r)) return r;
    if constexpr (std::numeric_limits<T>::is_signed) {
        return b > 0 ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
    } else {
        return T{0};
    }
}

template <std::integral T>
constexpr T mul_sat(T a, T b) {
    T r{};
    if (!__builtin_mul_overflow(a, b, &r)) return r;
    if constexpr (std::numeric_limits<T>::is_signed) {
        return ((a < 0) != (b < 0)) ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
    } else {
        return std::numeric_limits<T>::max();
    }
}

}  // namespace vanto::math
