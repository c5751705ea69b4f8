// The game stage's timed banners in the running program, read from the
// frame's own draw list: the alert banner of a refused skill (a right click
// on the wolf through the frame's input with too little MP, or while riding),
// full for 2.5 s and gone by 3.0 s, hidden while the game menu or the
// settings window is open; the level-up banner while its flag is set; the
// duel display from the duel start (3408) through the fight (3409) to the
// result (3411).
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <cmath>
#include <optional>
#include <string>

#include "client/frame_road.hpp"
#include "client/wolf_road.hpp"
#include "client/stage_settings.hpp"
#include "game/riding.hpp"
#include "gamesettings/settings_windows.hpp"
#include "hud/hud_panels.hpp"
#include "sample/sample_tables.hpp"
#include "skill/game_skill.hpp"
#include "skill/skill.hpp"
#include "support/motion_messages.hpp"
#include "support/status_messages.hpp"
#include "support/summon_messages.hpp"
#include "support/visual_messages.hpp"
#include "support/world_messages.hpp"

namespace vanto::client {
namespace stage_banners_road_test {

constexpr std::uint32_t kSampleMount = 0x00000028;  // item 040/000
constexpr std::uint32_t kBannerText = 0xFF9A87u;    // the alert banner's text colour, without its alpha
constexpr std::uint32_t kBannerFill = 0x070708u;

class StageBannersRoad : public WolfRoad {
protected:
    // The skill tests' join (Strike learned, in bar slot 0), the sample mount
    // worn in the vehicle slot; the ride requests are answered.
    void enter_with_skills_and_mount() {
        peer.script.join_messages = [this](std::uint32_t id) {
            test::PeerBytes answer = test::LoopbackPeer::skill_join_answer(id, peer.script.map_id, "Ann");
            answer[28] = 1;  // class bits: the brawler
            answer[29] = answer[30] = answer[31] = 0;
            std::vector<test::PeerBytes> out{answer};
            for (test::PeerBytes& p : test::visuals::skill_join_parts()) out.push_back(std::move(p));
            test::PeerMessage worn(1035, 16 + 72 * (game::kMountVehicleSlot + 1));
            worn.u32(8, 1).u32(12, static_cast<std::uint32_t>(game::kMountVehicleSlot + 1));
            for (std::size_t i = 0; i <= game::kMountVehicleSlot; ++i) {
                const std::size_t at = 16 + 72 * i;
                worn.u32(at, i == game::kMountVehicleSlot ? kSampleMount : 0xFFFFFFFFu).u32(at + 4, 0xFFFFFFFFu)
                    .u16(at + 32, 1);
            }
            out.push_back(worn);
            return out;
        };
        peer.answer_ride = true;
        ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
        ASSERT_EQ(state().player_state.selected_skill, sample::kSampleStrike);
    }
    void right_click_the_wolf() {
        const auto p = window_point_of(wolf());
        ASSERT_TRUE(p.has_value());
        right_click_at(std::round((*p)[0]) / scale(), std::round((*p)[1]) / scale());
    }
    // The banner with `text` in the frame's list: its text's alpha and its box's.
    struct Shown {
        std::uint32_t text_alpha = 0, fill_alpha = 0;
    };
    std::optional<Shown> banner(std::string_view text) {
        std::optional<Shown> out;
        const ui::ImageCmd* fill = nullptr;
        for (const ui::UiDrawCmd& c : list()) {
            if (const auto* i = std::get_if<ui::ImageCmd>(&c); i && i->name.empty() && (i->colour & 0xFFFFFFu) == kBannerFill)
                fill = i;
            const auto* t = std::get_if<ui::TextCmd>(&c);
            if (!t || t->text != text || (t->colour & 0xFFFFFFu) != kBannerText) continue;
            out = Shown{t->colour >> 24, fill ? fill->colour >> 24 : 0};
        }
        return out;
    }
    hud::GameMenuState& menu() { return stage_frame()->find<hud::GameMenu>()->state(); }
    const gamesettings::SettingsWindows& settings() { return stage_frame()->find<client::StageSettings>()->windows(); }
    // The refusal's banner over its life: full at once and at 2.4 s, fading
    // after 2.5 s, gone by 3.0 s (the frames move the game's clock 20 ms each).
    void expect_the_banner_fades(std::string_view text) {
        ASSERT_TRUE(redraw_until([&] { return banner(text).has_value(); })) << text;
        EXPECT_EQ(banner(text)->text_alpha, 255u);
        EXPECT_EQ(banner(text)->fill_alpha, 200u);
        redraw_for(std::chrono::milliseconds(2400));
        ASSERT_TRUE(banner(text).has_value());
        EXPECT_EQ(banner(text)->text_alpha, 255u);
        redraw_for(std::chrono::milliseconds(300));
        ASSERT_TRUE(banner(text).has_value());
        EXPECT_GT(banner(text)->text_alpha, 0u);
        EXPECT_LT(banner(text)->text_alpha, 255u);
        EXPECT_LT(banner(text)->fill_alpha, 200u);
        EXPECT_TRUE(redraw_within(std::chrono::milliseconds(400), [&] { return !banner(text).has_value(); }));
    }
};

TEST_F(StageBannersRoad, TooLittleMpShowsTheAlertBannerForItsThreeSeconds) {
    ASSERT_NO_FATAL_FAILURE(enter_with_skills_and_mount());
    peer.send(test::PeerRole::field, test::motion::own_points(0, {{{0, 0}, {100, 100}, {2, 100}, {50, 50}}}, 2));
    ASSERT_TRUE(redraw_until([&] { return state().player_state.points[2] == 2; }));
    const std::size_t uses = peer.received_of(test::PeerRole::field, skill::kSkillUseType).size();
    ASSERT_NO_FATAL_FAILURE(right_click_the_wolf());
    ASSERT_NO_FATAL_FAILURE(expect_the_banner_fades("not enough MP"));
    EXPECT_EQ(peer.received_of(test::PeerRole::field, skill::kSkillUseType).size(), uses);
}

// Riding (the mount key V, answered by the field server), the right click on
// the wolf is refused with its banner.
TEST_F(StageBannersRoad, ASkillWhileRidingShowsTheDismountBanner) {
    ASSERT_NO_FATAL_FAILURE(enter_with_skills_and_mount());
    wolf();
    key(SDL_SCANCODE_V);
    ASSERT_TRUE(redraw_until([&] { return state().own_actor.mounted == 1; }));
    const std::size_t uses = peer.received_of(test::PeerRole::field, skill::kSkillUseType).size();
    ASSERT_NO_FATAL_FAILURE(right_click_the_wolf());
    ASSERT_NO_FATAL_FAILURE(expect_the_banner_fades(skill::kMountedText));
    EXPECT_EQ(peer.received_of(test::PeerRole::field, skill::kSkillUseType).size(), uses);
}

// The banner stands aside while the game menu or the settings window is open,
// and shows again when it closes (within its three seconds).
TEST_F(StageBannersRoad, TheMenuAndTheSettingsWindowHideTheBanner) {
    ASSERT_NO_FATAL_FAILURE(enter_with_skills_and_mount());
    peer.send(test::PeerRole::field, test::motion::own_points(0, {{{0, 0}, {100, 100}, {2, 100}, {50, 50}}}, 2));
    ASSERT_TRUE(redraw_until([&] { return state().player_state.points[2] == 2; }));
    const auto size = interface_size();
    const ui::UiRect button = hud::menu_button_rect(stage_frame()->hud_view(), size[0], size[1]);
    struct Case {
        const char* what;
        std::function<void()> open, close;
        std::function<bool()> is_open;
    };
    const Case cases[] = {
        // Closed by Escape: with the menu open, the button's place is under a menu entry ("Pass").
        {"the game menu", [&] { click(button); }, [&] { key(SDL_SCANCODE_ESCAPE); }, [&] { return menu().open; }},
        {"the settings window",
         [&] {
             click(button);
             std::size_t cell = 0;
             for (std::size_t i = 0; i < hud::kMenuEntryCount; ++i)
                 if (hud::kMenuEntries[i].label == "Settings") cell = i;
             click(hud::menu_cell_rect(size[0], size[1], cell, menu().scroll));
         },
         [&] { key(SDL_SCANCODE_ESCAPE); }, [&] { return settings().settings.settings_open; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh refusal for each case.
        redraw_for(std::chrono::milliseconds(3100));
        ASSERT_NO_FATAL_FAILURE(right_click_the_wolf());
        ASSERT_TRUE(redraw_until([&] { return banner("not enough MP").has_value(); }));
        c.open();
        redraw();
        ASSERT_TRUE(c.is_open());
        EXPECT_FALSE(banner("not enough MP").has_value());
        c.close();
        redraw();
        ASSERT_FALSE(c.is_open());
        EXPECT_TRUE(banner("not enough MP").has_value());
    }
}

// The level-up banner while the tick keeps its flag (4.5 s), and the duel
// display: "Starts in" after the duel start, the opponent's name and clock
// after the fight start, nothing after the result.
TEST_F(StageBannersRoad, TheLevelUpBannerAndTheDuelDisplay) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    game::GameState& st = state();
    peer.send(test::PeerRole::field, test::status::level_up(3, 13, 5));
    ASSERT_TRUE(redraw_until([&] { return st.tick.banner_flag != 0; }));
    redraw();
    EXPECT_TRUE(shows("LEVEL UP"));
    EXPECT_TRUE(shows("Level 13"));
    EXPECT_TRUE(redraw_within(std::chrono::milliseconds(5000), [&] { return st.tick.banner_flag == 0; }));
    redraw();
    EXPECT_FALSE(shows("LEVEL UP"));

    constexpr std::uint32_t kRival = 0x777;
    const math::Vec3 own = st.own_actor.position;
    peer.send(test::PeerRole::field,
              test::world::player_appear({.id = kRival, .map_id = peer.script.map_id, .name = "Longnamed Rival",
                                          .position = {own.x + 4, own.y, own.z + 4}}));
    ASSERT_TRUE(redraw_until([&] { return st.player_map.contains(kRival); }));
    EXPECT_FALSE(shows("DUEL  \xC2\xB7  ", true));
    peer.send(test::PeerRole::field, test::summon::duel_start(1, kRival, {own.x, own.y, own.z}, 1));
    ASSERT_TRUE(redraw_until([&] { return st.tick.duel.has_value(); }));
    redraw();
    EXPECT_TRUE(shows("DUEL  \xC2\xB7  Starts in ", true));
    peer.send(test::PeerRole::field, test::PeerMessage(3409, 8));
    ASSERT_TRUE(redraw_until([&] { return st.tick.duel && st.tick.duel->fight_running; }));
    redraw();
    EXPECT_TRUE(shows("DUEL  \xC2\xB7  Longnamed Rival  \xC2\xB7  ", true));
    peer.send(test::PeerRole::field, test::PeerMessage(3411, 12));
    ASSERT_TRUE(redraw_until([&] { return !st.tick.duel.has_value(); }));
    redraw();
    EXPECT_FALSE(shows("DUEL  \xC2\xB7  ", true));
}

}  // namespace stage_banners_road_test
}  // namespace vanto::client
