#include <gtest/gtest.h>

#include <algorithm>

#include "lobby/outer_controls.hpp"
#include "outer_draw.hpp"
#include "outer_fixture.hpp"

namespace vanto::lobby {
namespace outer_draw_test {

bool has(const std::vector<std::string>& texts, std::string_view text) {
    return std::ranges::find(texts, text) != texts.end();
}

TEST(OuterDraw, ServerSelectShowsOnlyItsPages) {
    auto stage = test::built_outer_stage();
    const auto texts = test::drawn_texts(test::draw_outer_pages(*stage));
    for (std::string_view shown : {"< Server >", "Select server", "Quit", "Area", "Kyn Vastrelon", "Test build"})
        EXPECT_TRUE(has(texts, shown)) << shown;
    // The login form, the message box and the channel pane are hidden.
    for (std::string_view hidden : {"< Login >", "Remember my ID", "Connect", "Yes"}) EXPECT_FALSE(has(texts, hidden)) << hidden;
}

TEST(OuterDraw, LoginPageMasksThePassword) {
    auto stage = test::built_outer_stage();
    show_login_page(*stage);
    const std::size_t manager = stage->login.edit_manager;
    edit_box_set_text(*stage, *find_edit_box(*stage, manager, 7), "player1");
    edit_box_set_text(*stage, *find_edit_box(*stage, manager, 8), "hunter2");
    const auto texts = test::drawn_texts(test::draw_outer_pages(*stage));
    for (std::string_view shown : {"< Login >", "Login", "ID", "Password", "Remember my ID", "OK", "Cancel", "Register",
                                   "Forgot", "player1", "*******"})
        EXPECT_TRUE(has(texts, shown)) << shown;
    EXPECT_FALSE(has(texts, "hunter2"));
    EXPECT_FALSE(has(texts, "Select server"));
    // The login window is drawn after (over) the backdrops.
    const auto login = std::ranges::find(texts, "Login");
    const auto notice = std::ranges::find(texts, "Kyn Vastrelon");
    EXPECT_LT(notice - texts.begin(), login - texts.begin());
}

}  // namespace outer_draw_test
}  // namespace vanto::lobby
