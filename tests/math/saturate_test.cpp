#include "math/saturate.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace vanto::math {
namespace {

constexpr double kSatInf = std::numeric_limits<double>::infinity();
constexpr double kSatNan = std::numeric_limits<double>::quiet_NaN();
constexpr std::int32_t kSatI32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kSatI32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kSatI64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kSatI64Min = std::numeric_limits<std::int64_t>::min();

TEST(Saturate, FloatingPointToIntegerClampsTruncatesAndNamesNan) {
    struct Case {
        double v;
        std::int64_t i32, u16, i64;
        std::uint64_t u64;
    } cases[] = {
        {0.0, 0, 0, 0, 0},
        {2.9, 2, 2, 2, 2},
        {-2.9, -2, 0, -2, 0},
        {-0.5, 0, 0, 0, 0},
        {65535.9, 65535, 65535, 65535, 65535},
        {65536.0, 65536, 65535, 65536, 65536},
        {2147483647.5, kSatI32Max, 65535, 2147483647, 2147483647},
        {2147483648.0, kSatI32Max, 65535, 2147483648, 2147483648},
        {-2147483649.0, kSatI32Min, 0, -2147483649, 0},
        {1e20, kSatI32Max, 65535, kSatI64Max, std::numeric_limits<std::uint64_t>::max()},
        {-1e20, kSatI32Min, 0, kSatI64Min, 0},
        {9223372036854775808.0, kSatI32Max, 65535, kSatI64Max, 9223372036854775808ull},
        {18446744073709551616.0, kSatI32Max, 65535, kSatI64Max, std::numeric_limits<std::uint64_t>::max()},
        {kSatInf, kSatI32Max, 65535, kSatI64Max, std::numeric_limits<std::uint64_t>::max()},
        {-kSatInf, kSatI32Min, 0, kSatI64Min, 0},
        {kSatNan, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(saturate_cast<std::int32_t>(c.v), c.i32) << c.v;
        EXPECT_EQ(saturate_cast<std::uint16_t>(c.v), c.u16) << c.v;
        EXPECT_EQ(saturate_cast<std::int64_t>(c.v), c.i64) << c.v;
        EXPECT_EQ(saturate_cast<std::uint64_t>(c.v), c.u64) << c.v;
    }
    EXPECT_EQ(saturate_cast<std::int32_t>(kSatNan, -1), -1);
    EXPECT_EQ(saturate_cast<std::uint8_t>(1e30f), 255);
    static_assert(saturate_cast<std::int32_t>(1e30) == kSatI32Max);
}

TEST(Saturate, RoundingGoesHalfAwayFromZero) {
    EXPECT_EQ(round_saturate<std::int32_t>(2.5), 3);
    EXPECT_EQ(round_saturate<std::int32_t>(-2.5), -3);
    EXPECT_EQ(round_saturate<std::int32_t>(2.49), 2);
    EXPECT_EQ(round_saturate<std::int32_t>(1e30), kSatI32Max);
    EXPECT_EQ(round_saturate<std::int32_t>(kSatNan, 7), 7);
}

TEST(Saturate, IntegerWidthsClamp) {
    EXPECT_EQ(saturate_cast<std::int32_t>(kSatI64Max), kSatI32Max);
    EXPECT_EQ(saturate_cast<std::int32_t>(kSatI64Min), kSatI32Min);
    EXPECT_EQ(saturate_cast<std::uint16_t>(-1), 0);
    EXPECT_EQ(saturate_cast<std::uint16_t>(70000u), 65535);
    EXPECT_EQ(saturate_cast<std::int64_t>(std::numeric_limits<std::uint64_t>::max()), kSatI64Max);
    EXPECT_EQ(saturate_cast<std::uint32_t>(std::int64_t{12}), 12u);
}

TEST(Saturate, SumsStopAtTheBounds) {
    // The battle pass's clock: the server's time plus a day's fraction.
    EXPECT_EQ(add_sat<std::int64_t>(0x7FFFFFFFFFFFFFF0, 28800), kSatI64Max);
    EXPECT_EQ(add_sat<std::int64_t>(kSatI64Min + 5, -60), kSatI64Min);
    EXPECT_EQ(add_sat<std::int64_t>(40, 2), 42);
    EXPECT_EQ(sub_sat<std::int64_t>(kSatI64Min, 1), kSatI64Min);
    EXPECT_EQ(sub_sat<std::int64_t>(kSatI64Max, -1), kSatI64Max);
    EXPECT_EQ(sub_sat<std::uint32_t>(3, 5), 0u);
    EXPECT_EQ(add_sat<std::uint32_t>(0xFFFFFFF0u, 0x20u), 0xFFFFFFFFu);
    EXPECT_EQ(mul_sat<std::int64_t>(kSatI64Max / 2, 3), kSatI64Max);
    EXPECT_EQ(mul_sat<std::int64_t>(kSatI64Max / 2, -3), kSatI64Min);
    EXPECT_EQ(mul_sat<std::int64_t>(-6, 7), -42);
    EXPECT_EQ(mul_sat<std::uint16_t>(300, 300), 65535);
}

}  // namespace
}  // namespace vanto::math
