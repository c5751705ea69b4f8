#include "net/crypto.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/log.hpp"
#include "support/env_guard.hpp"

namespace vanto::net {
namespace {

TEST(Crypto, XxteaKnownAnswer) {
    // Corrected Block TEA, all-zero key and block.
    std::array<std::uint8_t, 8> block{};
    xxtea_hide_field(block, SessionKey{});
    EXPECT_EQ(block, (std::array<std::uint8_t, 8>{0xab, 0x04, 0x37, 0x05, 0x80, 0x8c, 0x5d, 0x57}));
}

TEST(Crypto, HiddenWindowsRoundTripAndLeaveNoByteInTheClear) {
    SessionKey key = *parse_session_key("0123456789abcdef");
    for (std::size_t n : {8u, 16u, 20u, 50u, 9u, 11u}) {
        std::vector<std::uint8_t> plain(n);
        for (std::size_t i = 0; i < n; ++i) plain[i] = static_cast<std::uint8_t>('a' + i % 26);
        auto w = plain;
        xxtea_hide_field(w, key);
        EXPECT_NE(w, plain) << n;
        // The tail of a window that is not whole words is hidden too.
        EXPECT_NE(std::vector<std::uint8_t>(w.end() - 3, w.end()),
                  std::vector<std::uint8_t>(plain.end() - 3, plain.end()))
            << n;
        xxtea_reveal_field(w, key);
        EXPECT_EQ(w, plain) << n;
    }
}

TEST(Crypto, SessionKeySetting) {
    EXPECT_FALSE(parse_session_key("short"));
    EXPECT_FALSE(parse_session_key("0123456789abcde\x01"));
    ASSERT_TRUE(parse_session_key("0123456789abcdef"));
    test::ScopedEnv session_key("VANTO_SESSION_KEY", "ZYXWVUTSRQPONMLK");
    EXPECT_EQ(session_key_setting(), *parse_session_key("ZYXWVUTSRQPONMLK"));
    {
        log::Capture cap(log::Level::debug);
        ::setenv("VANTO_SESSION_KEY", "bad-secret-value", 1);  // 16 characters but fine
        EXPECT_EQ(session_key_setting(), *parse_session_key("bad-secret-value"));
        ::setenv("VANTO_SESSION_KEY", "tooshort", 1);
        SessionKey fallback = session_key_setting();
        EXPECT_EQ(fallback.size(), 16u);
        EXPECT_TRUE(cap.contains("VANTO_SESSION_KEY is not 16 printable ASCII characters"));
        EXPECT_FALSE(cap.contains("tooshort"));
    }
}

}  // namespace
}  // namespace vanto::net
