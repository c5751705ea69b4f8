#include "platform/secret.hpp"

#include <gtest/gtest.h>

#include <array>

namespace vanto::platform {
namespace {

TEST(Secret, WipeClearsTheWholeStorageOfAText) {
    // A shorter value over a longer one leaves the longer one's tail behind its end.
    std::string secret = "a password that is longer than the small buffer";
    secret = "short";
    const char* data = secret.data();
    const std::size_t cap = secret.capacity();
    wipe(secret);
    EXPECT_TRUE(secret.empty());
    EXPECT_EQ(secret.data(), data);  // emptied in place, nothing handed back yet
    for (std::size_t i = 0; i < cap; ++i) EXPECT_EQ(data[i], 0) << i;
}

TEST(Secret, WipeZeroesBytes) {
    std::array<std::uint8_t, 5> key{1, 2, 3, 4, 5};
    wipe(key);
    for (auto b : key) EXPECT_EQ(b, 0);
    wipe(std::span<std::uint8_t>{});  // nothing to do, no fault
}

}  // namespace
}  // namespace vanto::platform
