#include "platform/digest.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vanto::platform {
namespace {

TEST(Digest, KnownDigestsInLowerCaseHex) {
    struct Case {
        std::string input;
        std::string hex;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    };
    for (const auto& c : cases) EXPECT_EQ(sha256_hex(c.input), c.hex) << c.input;
}

TEST(Digest, PiecesGiveTheDigestOfTheWholeAndTheStateStartsOver) {
    std::vector<std::uint8_t> bytes(100000);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    Sha256 sha;
    std::size_t at = 0;
    for (std::size_t piece : {0u, 1u, 63u, 64u, 65u, 8192u}) {
        sha.update(std::span(bytes).subspan(at, piece));
        at += piece;
    }
    sha.update(std::span(bytes).subspan(at));
    EXPECT_EQ(sha.finish_hex(), sha256_hex(bytes));
    EXPECT_EQ(sha.finish_hex(), sha256_hex(std::string_view()));
}

TEST(Digest, HexDigestShape) {
    const std::string good(64, 'a');
    EXPECT_TRUE(is_sha256_hex(good));
    EXPECT_TRUE(is_sha256_hex(std::string(32, 'F') + std::string(32, '9')));
    EXPECT_FALSE(is_sha256_hex(good.substr(1)));
    EXPECT_FALSE(is_sha256_hex(good + "a"));
    EXPECT_FALSE(is_sha256_hex(std::string(63, 'a') + "g"));
    EXPECT_FALSE(is_sha256_hex(std::string(63, 'a') + " "));
}

}  // namespace
}  // namespace vanto::platform
