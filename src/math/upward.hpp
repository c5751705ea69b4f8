#pragma once
// Single-precision arithmetic rounded toward +infinity, as the game's stat and
// speed formulas round. Each result is formed exactly in double precision;
// when the nearest f32 lies below it, the next f32 above is taken (a zero
// becomes the smallest positive subnormal). Infinite or NaN operands, and a
// +infinity result, keep the plain f32 result.
#include <cstdint>

namespace vanto::math {

// The f32 at or above an exact double result (non-finite results as they are).
float round_up_f32(double exact);

float add_up(float a, float b);
float mul_up(float a, float b);
// With a double constant as the second operand (the 0.01 of a percentage).
float add_up(float a, double b);
float mul_up(float a, double b);
// The quotient (exact in double, then upward); a zero divisor or a
// non-finite operand gives the plain f32 quotient.
float div_up(float a, float b);

// max(0, x), then min(65535, x), truncated toward zero; NaN gives 0.
std::uint16_t to_u16_clamped(double x);
// Truncated toward zero; 2^63 or more gives the largest i64, -2^63 or less
// the smallest, NaN 0.
std::int64_t to_i64_saturated(double x);
// Truncated toward zero; negative values and NaN give 0, 2^32 or more 4294967295.
std::uint32_t to_u32_saturated(double x);

}  // namespace vanto::math
