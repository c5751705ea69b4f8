// VANTO_AUTO_PREVIEW, VANTO_FAST_STATS_PREVIEW, VANTO_DESTINY_PREVIEW,
// VANTO_PREVIEW_YAW and VANTO_GAME_MENU run by the preview on the sample client.
#include "preview/hud_fixtures.hpp"

#include <gtest/gtest.h>

#include "character/character_feature.hpp"
#include "game_page_run.hpp"
#include "hud/destiny_box.hpp"
#include "hud/hud_panels.hpp"

namespace vanto::preview {
namespace {

TEST(HudFixtures, YawInRadians) {
    EXPECT_FLOAT_EQ(preview_yaw_of("90"), 1.5707963f);
    EXPECT_FLOAT_EQ(preview_yaw_of("-45.5"), -45.5f * 0.017453292f);
    for (std::string_view bad : {"", "ninety", "90deg", " 90"}) EXPECT_EQ(preview_yaw_of(bad), 0.0f) << bad;
}

TEST(HudFixtures, AutoHuntOnTheSampleClient) {
    struct Case {
        std::string value;
        bool window, radius;
    };
    for (const Case& c : {Case{"", false, false}, Case{"radius", true, true}, Case{"skills", true, false}}) {
        SCOPED_TRACE(c.value);
        game::AutoHuntState hunt;
        // The radius case reads the interface list, laid out for the default size.
        auto run = test::run_game_page({{"VANTO_AUTO_PREVIEW", c.value}},
                                       [&](game::GameState& state) { hunt = state.auto_hunt; }, {}, {},
                                       c.radius ? "640x480" : test::kStateOnlySize);
        ASSERT_EQ(run.error, "");
        EXPECT_TRUE(hunt.on);
        EXPECT_EQ(hunt.window_open, c.window);
        EXPECT_EQ(hunt.radius_popup_open, c.radius);
        if (c.value == "skills") EXPECT_EQ(hunt.tab, 0);
        if (c.value == "radius") EXPECT_TRUE(run.drew_containing("Hunt radius"));
    }
}

// A value that is not valid UTF-8 still counts; the yaw turns the
// preview; the menu follows its variable's presence.
TEST(HudFixtures, StatsYawAndMenu) {
    bool stats = false, menu = false;
    std::optional<std::string> digits;
    std::uint64_t row = 0;
    float turn = 0;
    auto run = test::run_game_page(
        {{"VANTO_FAST_STATS_PREVIEW", "\xc3\x28"}, {"VANTO_PREVIEW_YAW", "90"}, {"VANTO_GAME_MENU", ""}},
        [&](game::GameState& state) {
            auto* c = state.services.find<character::CharacterFeature>();
            ASSERT_NE(c, nullptr);
            stats = c->window().attributes_tab;
            digits = c->window().keypad_digits;
            row = c->window().keypad_attribute;
            turn = c->window().preview_turn;
            auto* m = state.services.find<hud::GameMenu>();
            ASSERT_NE(m, nullptr);
            menu = m->state().open;
        },
        {}, {}, test::kStateOnlySize);
    ASSERT_EQ(run.error, "");
    EXPECT_TRUE(stats);
    EXPECT_EQ(digits, "300");
    EXPECT_EQ(row, 3u);
    EXPECT_FLOAT_EQ(turn, 1.5707963f);
    EXPECT_TRUE(menu);
    auto word = test::run_game_page({{"VANTO_PREVIEW_YAW", "left"}}, [&](game::GameState& state) {
        auto* c = state.services.find<character::CharacterFeature>();
        auto* m = state.services.find<hud::GameMenu>();
        ASSERT_NE(c, nullptr);
        ASSERT_NE(m, nullptr);
        turn = c->window().preview_turn;
        menu = m->state().open;
    }, {}, {}, test::kStateOnlySize);
    ASSERT_EQ(word.error, "");
    EXPECT_EQ(turn, 0.0f);
    EXPECT_FALSE(menu);
}

TEST(HudFixtures, DestinyBoxBoostAndBanners) {
    struct Case {
        std::string value;
        std::uint8_t open, after;
        float clock_at_least;
    };
    for (const Case& c : {Case{"x", 0, 0, 0.25f}, Case{"panel", 1, 0, 0.25f}, Case{"keep", 0, 1, 3.0f}}) {
        SCOPED_TRACE(c.value);
        hud::DestinyBoxState box;
        auto run = test::run_game_page({{"VANTO_DESTINY_PREVIEW", c.value}}, [&](game::GameState& state) {
            auto* r = state.services.find<hud::DestinyBoxRecord>();
            ASSERT_NE(r, nullptr);
            box = r->destiny_box_state();
        }, {}, {}, test::kStateOnlySize);
        ASSERT_EQ(run.error, "");
        EXPECT_EQ(box.open, c.open);
        EXPECT_EQ(box.active_kind, 2u);
        EXPECT_EQ(box.total, 120.0f);
        EXPECT_GT(box.remaining, 119.0f) << "two frames of 1/60 s ran";
        EXPECT_EQ(box.banner_kind, 2u);
        EXPECT_GE(box.banner_time, c.clock_at_least);
        EXPECT_LT(box.banner_time, c.clock_at_least + 0.1f);
        EXPECT_EQ(box.after_flag, c.after);
    }
}

}  // namespace
}  // namespace vanto::preview
