#include "data/text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vanto::data {
namespace {

std::vector<std::uint8_t> text_test_bytes(std::initializer_list<int> list) {
    std::vector<std::uint8_t> out;
    for (int b : list) out.push_back(static_cast<std::uint8_t>(b));
    return out;
}

struct TextDecodeCase {
    const char* what;
    std::vector<std::uint8_t> input;
    std::string expected;
};

TEST(DecodeTextBytes, UsesUtf8WhenValidElseLatin1) {
    const std::vector<TextDecodeCase> cases = {
        {"empty", {}, ""},
        {"two leading marks removed", text_test_bytes({0xEF, 0xBB, 0xBF, 0xEF, 0xBB, 0xBF, 0x61}), "a"},
        {"mark not at the start stays", text_test_bytes({0x61, 0xEF, 0xBB, 0xBF}), "a\xEF\xBB\xBF"},
        {"lone E9 is Latin-1", text_test_bytes({0x48, 0xE9}), "H\xC3\xA9"},
        {"C3 A9 is UTF-8", text_test_bytes({0x48, 0xC3, 0xA9}), "H\xC3\xA9"},
        {"mark kept as three letters on the Latin-1 path", text_test_bytes({0xEF, 0xBB, 0xBF, 0xFF}),
         "\xC3\xAF\xC2\xBB\xC2\xBF\xC3\xBF"},
        {"NUL stays on the UTF-8 path", text_test_bytes({0x61, 0x00, 0x62}), std::string("a\0b", 3)},
        {"NUL stays on the Latin-1 path", text_test_bytes({0x00, 0xE9}), std::string("\0\xC3\xA9", 3)},
        {"overlong slash is Latin-1", text_test_bytes({0xC0, 0xAF}), "\xC3\x80\xC2\xAF"},
        {"surrogate is Latin-1", text_test_bytes({0xED, 0xA0, 0x80}), "\xC3\xAD\xC2\xA0\xC2\x80"},
        {"above U+10FFFF is Latin-1", text_test_bytes({0xF4, 0x90, 0x80, 0x80}),
         "\xC3\xB4\xC2\x90\xC2\x80\xC2\x80"},
        {"truncated sequence is Latin-1", text_test_bytes({0x61, 0xE2, 0x82}), "a\xC3\xA2\xC2\x82"},
        {"four-byte character kept", text_test_bytes({0xF0, 0x9F, 0x98, 0x80}), "\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decode_text_bytes(c.input), c.expected) << c.what;
    }
}

TEST(IsValidUtf8, RefusesOverlongSurrogatesAndOutOfRange) {
    EXPECT_TRUE(is_valid_utf8(std::string_view("\xED\x9F\xBF")));       // U+D7FF
    EXPECT_TRUE(is_valid_utf8(std::string_view("\xEE\x80\x80")));       // U+E000
    EXPECT_TRUE(is_valid_utf8(std::string_view("\xF4\x8F\xBF\xBF")));   // U+10FFFF
    EXPECT_FALSE(is_valid_utf8(std::string_view("\xE0\x9F\xBF")));      // overlong 3-byte
    EXPECT_FALSE(is_valid_utf8(std::string_view("\xF0\x8F\xBF\xBF")));  // overlong 4-byte
    EXPECT_FALSE(is_valid_utf8(std::string_view("\xC1\xBF")));          // overlong 2-byte
    EXPECT_FALSE(is_valid_utf8(std::string_view("\xF5\x80\x80\x80")));
    EXPECT_FALSE(is_valid_utf8(std::string_view("\x80")));
    EXPECT_FALSE(is_valid_utf8(std::string_view("\xE2\x28\xA1")));      // bad continuation
}

TEST(Latin1ToString, StopsAtFirstNulAndNeverTriesUtf8) {
    EXPECT_EQ(latin1_to_string(text_test_bytes({0x41, 0x42, 0x00, 0x43})), "AB");
    EXPECT_EQ(latin1_to_string(text_test_bytes({0x00, 0x41})), "");
    EXPECT_EQ(latin1_to_string(text_test_bytes({0xC3, 0xA9})), "\xC3\x83\xC2\xA9");
    EXPECT_EQ(latin1_to_string(text_test_bytes({0x41, 0xFF})), "A\xC3\xBF");
    EXPECT_EQ(latin1_to_string({}), "");
}

TEST(TrimWhiteSpace, RemovesUnicodeWhiteSpaceOnly) {
    EXPECT_EQ(trim_white_space(" \t\v\f\r\na\r\n "), "a");
    EXPECT_EQ(trim_white_space("\xC2\xA0\xE3\x80\x80x y\xE2\x80\xAF\xC2\x85"), "x y");
    EXPECT_EQ(trim_white_space("\xE2\x80\x8B" "a"), "\xE2\x80\x8B" "a");  // zero-width space is not White_Space
    EXPECT_EQ(trim_white_space("\xE2\x80\x80\xE2\x80\x8A"), "");
    // The last byte of U+00E0 (C3 A0) looks like the tail of U+00A0 but is not one.
    EXPECT_EQ(trim_white_space("\xC3\xA0"), "\xC3\xA0");
}

TEST(AsciiCase, TouchesOnlyAsciiLetters) {
    EXPECT_EQ(ascii_upper("Server set \xC3\xA4"), "SERVER SET \xC3\xA4");
    EXPECT_EQ(ascii_lower("LoginADDRESS \xC3\x84"), "loginaddress \xC3\x84");
}

}  // namespace
}  // namespace vanto::data
