#include "math/upward.hpp"

#include "math/saturate.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vanto::math {

namespace {

float up_or_plain(bool finite_operands, double exact, float plain) {
    return finite_operands ? round_up_f32(exact) : plain;
}

}  // namespace

float round_up_f32(double exact) {
    float f = static_cast<float>(exact);
    if (std::isfinite(f) && static_cast<double>(f) < exact) f = std::nextafter(f, std::numeric_limits<float>::infinity());
    return f;
}

float add_up(float a, float b) {
    return up_or_plain(std::isfinite(a) && std::isfinite(b), static_cast<double>(a) + static_cast<double>(b), a + b);
}
float mul_up(float a, float b) {
    return up_or_plain(std::isfinite(a) && std::isfinite(b), static_cast<double>(a) * static_cast<double>(b), a * b);
}
float add_up(float a, double b) {
    return up_or_plain(std::isfinite(a) && std::isfinite(b), static_cast<double>(a) + b,
                       static_cast<float>(static_cast<double>(a) + b));
}
float mul_up(float a, double b) {
    return up_or_plain(std::isfinite(a) && std::isfinite(b), static_cast<double>(a) * b,
                       static_cast<float>(static_cast<double>(a) * b));
}
float div_up(float a, float b) {
    if (!std::isfinite(a) || !std::isfinite(b) || b == 0.0f) return a / b;
    return round_up_f32(static_cast<double>(a) / static_cast<double>(b));
}

std::uint16_t to_u16_clamped(double x) { return saturate_cast<std::uint16_t>(x); }

std::int64_t to_i64_saturated(double x) { return saturate_cast<std::int64_t>(x); }

std::uint32_t to_u32_saturated(double x) { return saturate_cast<std::uint32_t>(x); }

}  // namespace vanto::math
