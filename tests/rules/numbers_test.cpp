#include "rules/numbers.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace vanto::rules::numbers_test {
namespace {

struct U32Case {
    const char* token;
    std::optional<std::uint32_t> want;
};

TEST(ParseTokenU32, Cases) {
    const U32Case cases[] = {
        {"0", 0u},           {"+5", 5u},          {"255", 255u},       {"4294967295", 4294967295u},
        {"4294967296", {}},  {"-1", {}},          {"+", {}},           {"", {}},
        {"12f", 12u},        {"12F", {}},         {"1.5", {}},         {"0x10", {}},
        {"++1", {}},         {" 1", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_token_u32(c.token), c.want) << c.token;
}

TEST(ParseTokenI64, SignsAndRange) {
    EXPECT_EQ(parse_token_i64("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(parse_token_i64("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(parse_token_i64("9223372036854775808"), std::nullopt);
    EXPECT_EQ(parse_token_i64("-9223372036854775809"), std::nullopt);
    EXPECT_EQ(parse_token_i64("+7"), 7);
    EXPECT_EQ(parse_token_i64("-"), std::nullopt);
    EXPECT_EQ(parse_token_i64("1-2"), std::nullopt);
}

TEST(ParseTokenU32OrHex, HexAndDecimal) {
    EXPECT_EQ(parse_token_u32_or_hex("0xFF00ff00"), 0xFF00FF00u);
    EXPECT_EQ(parse_token_u32_or_hex("0X1"), 1u);
    EXPECT_EQ(parse_token_u32_or_hex("0x"), std::nullopt);
    EXPECT_EQ(parse_token_u32_or_hex("0x1FFFFFFFF"), std::nullopt);
    EXPECT_EQ(parse_token_u32_or_hex("0xG"), std::nullopt);
    EXPECT_EQ(parse_token_u32_or_hex("42"), 42u);
}

struct F32Case {
    const char* token;
    std::optional<float> want;
};

TEST(ParseTokenF32, Cases) {
    const F32Case cases[] = {
        {"2.5f", 2.5f}, {"2.5F", 2.5f}, {"+1", 1.0f},   {"-0.25", -0.25f}, {"1e2", 100.0f}, {".5", 0.5f},
        {"inf", {}},    {"nan", {}},    {"1e999", {}},  {"", {}},          {"f", {}},       {"abc", {}},
        {"1.5x", {}},   {"+-1", {}},    {"0x10", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_token_f32(c.token), c.want) << c.token;
}

TEST(ParseTokenBool, Cases) {
    EXPECT_EQ(parse_token_bool("1"), true);
    EXPECT_EQ(parse_token_bool("0"), false);
    EXPECT_EQ(parse_token_bool("TRUE"), true);
    EXPECT_EQ(parse_token_bool("False"), false);
    EXPECT_EQ(parse_token_bool("-3"), true);
    EXPECT_EQ(parse_token_bool("yes"), std::nullopt);
}

}  // namespace
}  // namespace vanto::rules::numbers_test
