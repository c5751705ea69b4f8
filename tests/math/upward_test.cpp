#include "math/upward.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vanto::math {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(Upward, ProductsAndSumsRoundTowardPositiveInfinity) {
    const float tiny = std::numeric_limits<float>::denorm_min();
    struct Case {
        float got, want;
        const char* what;
    } cases[] = {
        // 2.9999998f x 110 = 329.99997377...: nearest 329.99997, upward 330.
        {round_up_f32(110.0 * static_cast<double>(2.9999998f)), 330.0f, "fHP_STR 2.9999998"},
        // 3.3f x 100 = 329.9999952: the nearest f32 (330) is not below it.
        {round_up_f32(100.0 * static_cast<double>(3.3f)), 330.0f, "fHP_STR 3.3"},
        {mul_up(1e-30f, 1e-30f), tiny, "a positive product whose nearest f32 is 0"},
        {mul_up(0.0f, 5.0f), 0.0f, "an exact zero"},
        {mul_up(kInf, 2.0f), kInf, "an infinite operand"},
        {add_up(kInf, -1.0f), kInf, "an infinite operand in a sum"},
        {add_up(std::numeric_limits<float>::max(), std::numeric_limits<float>::max()), kInf, "overflow"},
        {add_up(1.0f, 1e-8f), std::nextafter(1.0f, kInf), "a sum just above 1"},
        {add_up(1.0f, 1.0f), 2.0f, "an exact sum"},
        {mul_up(1200.0f, 0.01), 12.0f, "a double constant: the double product is 12"},
        {mul_up(1200.0f, 0.01f), 12.0f, "a float constant: exact 11.9999997, nearest 12 above it"},
        {div_up(20.0f, 100.0f), 0.2f, "a quotient"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
    EXPECT_TRUE(std::isnan(mul_up(std::numeric_limits<float>::quiet_NaN(), 1.0f)));
    // Nearest rounding, as the enchant bonuses use, gives 329 where upward gives 330.
    EXPECT_EQ(static_cast<std::int64_t>(2.9999998f * 110.0f), 329);
}

TEST(Upward, Conversions) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(to_u16_clamped(-5.0), 0);
    EXPECT_EQ(to_u16_clamped(70000.0), 65535);
    EXPECT_EQ(to_u16_clamped(12.9), 12);
    EXPECT_EQ(to_u16_clamped(nan), 0);
    EXPECT_EQ(to_i64_saturated(nan), 0);
    EXPECT_EQ(to_i64_saturated(1e19), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(to_i64_saturated(-1e19), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(to_i64_saturated(-2.7), -2);
    EXPECT_EQ(to_u32_saturated(-3.0), 0u);
    EXPECT_EQ(to_u32_saturated(5e9), 4294967295u);
    EXPECT_EQ(to_u32_saturated(7.99), 7u);
    EXPECT_EQ(to_u32_saturated(nan), 0u);
}

}  // namespace
}  // namespace vanto::math
