#include "client/touch_chat.hpp"

#include <gtest/gtest.h>

namespace vanto::client {
namespace touch_chat_test {

TEST(TouchChat, CommitsTheTypedTextOnlyOnTheTouchLayout) {
    for (bool touch : {false, true}) {
        bool open = true, typing = true, active = true;
        std::string chat = "old";
        std::vector<char32_t> chars = {U'h', U'\u00E9', U'\U0001F600'};
        std::size_t composition = 3;
        commit_touch_chat_text({open, typing, touch, chat, chars, active, composition});
        if (touch) {
            EXPECT_EQ(chat, "h\xC3\xA9\xF0\x9F\x98\x80");
            EXPECT_FALSE(typing);
            EXPECT_FALSE(active);
            EXPECT_EQ(composition, 0u);
        } else {
            EXPECT_EQ(chat, "old");
            EXPECT_TRUE(typing);
            EXPECT_TRUE(active);
            EXPECT_EQ(composition, 3u);
        }
    }
}

}  // namespace touch_chat_test
}  // namespace vanto::client
