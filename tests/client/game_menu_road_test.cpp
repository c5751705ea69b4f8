// The game menu through the program's own road: log in, join, and the HUD's
// menu button unfolds the panel; its exits leave the game, its hot keys flip
// and save the display options. Clicks and keys go through the window events.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "client/frame_road.hpp"
#include "hud/client.hpp"
#include "hud/hud_panels.hpp"
#include "hud/reward_box.hpp"
#include "settings/options_file.hpp"
#include "support/draw_lists.hpp"
#include "support/env_guard.hpp"

namespace vanto::client {
namespace game_menu_road_test {

class GameMenuRoad : public FrameRoad {
protected:
    hud::GameMenuState& menu() { return stage_frame()->find<hud::GameMenu>()->state(); }
    std::uint32_t W() const { return interface_size()[0]; }
    std::uint32_t H() const { return interface_size()[1]; }
    // Where the stage's HUD puts it (beside the minimap on the sample field).
    ui::UiRect button() { return hud::menu_button_rect(stage_frame()->hud_view(), W(), H()); }
    ui::UiRect cell(std::size_t c) { return hud::menu_cell_rect(W(), H(), c, menu().scroll); }
    bool drawn(std::string_view image) { return test::find_image(list(), image) != nullptr; }
    std::string last_notice() {
        const auto& n = state().player_state.notices.on_screen;
        return n.empty() ? std::string() : n.back().text;
    }
    std::size_t index_of(std::string_view label) {
        for (std::size_t i = 0; i < hud::kMenuEntryCount; ++i)
            if (hud::kMenuEntries[i].label == label) return i;
        ADD_FAILURE() << label;
        return 0;
    }
};

// The button at the top right unfolds the panel; the close cell folds it.
TEST_F(GameMenuRoad, TheMenuButtonUnfoldsAndTheCloseCellFoldsThePanel) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    EXPECT_GT(button().left, static_cast<float>(W()) / 2);
    EXPECT_LT(button().top, 80.0f);
    EXPECT_FALSE(menu().open);
    EXPECT_FALSE(drawn("@menu-select.png"));
    click(button());
    ASSERT_TRUE(menu().open);
    redraw();
    EXPECT_TRUE(drawn("@menu-divider.png"));
    click(cell(hud::kMenuCloseCell));
    EXPECT_FALSE(menu().open);
}

// A press outside the unfolded panel folds it and the rest of that click
// reaches nothing: the world gets no button while the press is swallowed.
TEST_F(GameMenuRoad, APressOutsideFoldsThePanelAndTheClickGoesNowhere) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    click(button());
    ASSERT_TRUE(menu().open);
    send(platform::event::CursorMoved{100, 300});
    redraw();
    send(platform::event::MouseInput{platform::MouseButton::left, platform::ElementState::pressed});
    redraw();
    EXPECT_FALSE(menu().open);
    EXPECT_TRUE(menu().swallow_until_release);
    EXPECT_TRUE(stage_frame()->last_result().end == hud::FrameEnd::normal);
    send(platform::event::MouseInput{platform::MouseButton::left, platform::ElementState::released});
    redraw();
    EXPECT_FALSE(menu().swallow_until_release);
}

// "Leave" ends the program: the frame that reads the request draws nothing.
TEST_F(GameMenuRoad, LeaveEndsTheProgram) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    click(button());
    ASSERT_TRUE(menu().open);
    const ui::UiRect leave = cell(index_of("Leave"));
    send(platform::event::CursorMoved{leave.left + leave.width / 2, leave.top + leave.height / 2});
    redraw();
    send(platform::event::MouseInput{platform::MouseButton::left, platform::ElementState::pressed});
    redraw();
    send(platform::event::MouseInput{platform::MouseButton::left, platform::ElementState::released});
    redraw();
    EXPECT_TRUE(list().empty());
    EXPECT_TRUE(client->exit_requested);
    EXPECT_FALSE(client->in_game());
}

// "Chars" reconnects the saved channel and shows its login page; "Log Out"
// goes to the login server.
class MenuExits : public GameMenuRoad, public ::testing::WithParamInterface<const char*> {};
TEST_P(MenuExits, TheExitsGoBackToTheLobby) {
    const std::string entry = GetParam();
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    const auto group = stage->server.group_number;
    const auto channel = stage->server.channel_number;
    const int game_links = peer.connections_accepted(test::PeerRole::game);
    const int login_links = peer.connections_accepted(test::PeerRole::login);
    click(button());
    ASSERT_TRUE(menu().open);
    click(cell(index_of(entry)));
    EXPECT_FALSE(client->in_game());
    EXPECT_FALSE(client->exit_requested);
    if (entry == "Chars") {
        EXPECT_TRUE(outer_page_shown(client->outer, lobby::kLoginPage));
        EXPECT_EQ(stage->server.group_number, group);
        EXPECT_EQ(stage->server.channel_number, channel);
        ASSERT_TRUE(redraw_until([&] { return peer.connections_accepted(test::PeerRole::game) > game_links; }));
    } else {
        EXPECT_TRUE(outer_page_shown(client->outer, lobby::kServerPage));
        ASSERT_TRUE(redraw_until([&] { return peer.connections_accepted(test::PeerRole::login) > login_links; }));
    }
}
INSTANTIATE_TEST_SUITE_P(GameMenuRoad, MenuExits, ::testing::Values("Chars", "Log Out"));

// F9 flips simple characters, says so and rewrites the options file; with
// the left Alt key down nothing happens. F10 flips the skill effects.
TEST_F(GameMenuRoad, TheDisplayHotKeysFlipAndSaveTheOptions) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    const std::filesystem::path file = dir.path() / std::string(settings::kOptionsFileName);
    const bool before = state().settings.options->character_simple;
    key(SDL_SCANCODE_F9);
    redraw();
    EXPECT_EQ(state().settings.options->character_simple, !before);
    EXPECT_EQ(last_notice(), before ? "Simple characters: off" : "Simple characters: on");
    ASSERT_TRUE(std::filesystem::exists(file));
    const auto ini = settings::read_options_ini(dir.path());
    ASSERT_TRUE(ini.has_value());
    EXPECT_EQ(settings::read_hud_settings(*ini).options.character_simple, !before);
    // The frame applies the new mode on the next frame.
    EXPECT_EQ(state().simple_characters, !before);

    send(platform::event::KeyboardInput{SDL_SCANCODE_LALT, platform::ElementState::pressed, false});
    redraw();
    key(SDL_SCANCODE_F9);
    redraw();
    EXPECT_EQ(state().settings.options->character_simple, !before);
    send(platform::event::KeyboardInput{SDL_SCANCODE_LALT, platform::ElementState::released, false});
    redraw();

    const bool effects = state().settings.options->hide_skill_effect;
    key(SDL_SCANCODE_F10);
    redraw();
    EXPECT_EQ(state().settings.options->hide_skill_effect, !effects);
    EXPECT_EQ(last_notice(), effects ? "Skill effects shown" : "Skill effects hidden");
}

// The reward box online: the items' opening call, then clicks through the
// window; the claim reaches the peer as one 92-byte 3388 on the field
// connection, and only with exactly the required number chosen.
TEST_F(GameMenuRoad, AClaimedRewardBoxReachesTheServer) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    net::ItemRecord box;
    box.item_id = 7001;
    box.cell_x = 3;
    box.cell_y = 2;
    const std::size_t bag_size = state().inventory.bag.size() + 1;
    state().inventory.bag.push_back(box);
    hud::RewardBoxState s;
    s.entries = {{4, 500, 1}, {9, 501, 2}, {1, 502, 3}};
    s.box_item = box;
    s.cell_x = 3;
    s.cell_y = 2;
    s.required = 2;
    stage_frame()->find<hud::RewardBox>()->open(std::move(s));
    const hud::RewardBoxLayout l = hud::reward_box_layout(W(), H());
    click(l.cell(0));
    click(l.claim);  // one of two: nothing goes
    ASSERT_TRUE(stage_frame()->find<hud::RewardBox>()->is_open());
    click(l.cell(2));
    click(l.claim);
    EXPECT_FALSE(stage_frame()->find<hud::RewardBox>()->is_open());
    EXPECT_TRUE(stage_frame()->find<hud::RewardBox>()->request_time.has_value());
    ASSERT_TRUE(redraw_until([&] { return !peer.received_of(test::PeerRole::field, net::kSlotFlagsType).empty(); }));
    const auto claims = peer.received_of(test::PeerRole::field, net::kSlotFlagsType);
    ASSERT_EQ(claims.size(), 1u);
    const test::PeerBytes& m = claims[0];
    ASSERT_EQ(m.size(), net::kSlotFlagsSize);
    const auto u32 = [&](std::size_t at) {
        return std::uint32_t{m[at]} | std::uint32_t{m[at + 1]} << 8 | std::uint32_t{m[at + 2]} << 16 |
               std::uint32_t{m[at + 3]} << 24;
    };
    EXPECT_EQ(u32(0), 92u);
    EXPECT_EQ(u32(4), 3388u);
    EXPECT_EQ(m[8] | m[9] << 8, 3);
    EXPECT_EQ(m[10] | m[11] << 8, 2);
    for (std::size_t i = 0; i < 20; ++i) EXPECT_EQ(u32(12 + 4 * i), (i == 4 || i == 1) ? 1u : 0u) << i;
    // Nothing was taken from the bag: the server answers with the bag's changes.
    EXPECT_EQ(state().inventory.bag.size(), bag_size);
}

// ---- Pictures of the sample client's game stage with the menu ----

class GameMenuPicture : public GameMenuRoad {
protected:
    ui::UiRect touch_button() {
        hud::HudView view = stage_frame()->hud_view();
        view.touch_layout = true;
        return hud::menu_button_rect(view, W(), H());
    }
    void hover(const ui::UiRect& r) {
        send(platform::event::CursorMoved{(r.left + r.width / 2) * scale(), (r.top + r.height / 2) * scale()});
        redraw();
    }
};

TEST_F(GameMenuPicture, Pointer1024x768FoldedAndUnfolded) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1024, 768));
    send(platform::event::CursorMoved{300, 300});
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("game_menu_folded_1024x768.png"));
    click(button());
    ASSERT_TRUE(menu().open);
    hover(cell(index_of("Bag")));
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("game_menu_unfolded_1024x768.png"));
}

TEST_F(GameMenuPicture, Touch1280x720WithAnEntryPressed) {
    const test::ScopedEnv slots("VANTO_SLOTS", std::optional<std::string>("Mobile"));
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(true, 1280, 720));
    ASSERT_TRUE(state().settings.touch_layout);
    EXPECT_GT(client->ui_scale, 1.0f);  // the interface is scaled: the menu follows its units
    tap(touch_button());
    ASSERT_TRUE(menu().open);
    const ui::UiRect skill = cell(index_of("Skill"));
    touch_down(skill.left + skill.width / 2, skill.top + skill.height / 2);
    EXPECT_EQ(menu().pressed_action, static_cast<std::uint8_t>(hud::MenuAction::skill));
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("game_menu_touch_pressed_1280x720.png"));
}

TEST_F(GameMenuPicture, ScrollBarAt800x360) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 800, 360));
    click(button());
    ASSERT_TRUE(menu().open);
    hover(cell(index_of("Map")));
    send(platform::event::MouseWheel{0.0f, -1.0f});
    redraw();
    EXPECT_GT(menu().scroll, 0.0f);
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("game_menu_scroll_800x360.png"));
}

// VANTO_DEBUG_HUD set, even empty, shows the status line at (50, 8) in white
// at 9 points; unset, it is gone the next frame.
TEST_F(GameMenuPicture, TheDebugLineFollowsTheVariable) {
    std::optional<test::ScopedEnv> debug;
    debug.emplace(hud::kDebugHudVariable, std::optional<std::string>(""));
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1024, 768));
    const auto line = [&]() -> const ui::TextCmd* {
        for (const ui::UiDrawCmd& c : list())
            if (const auto* t = std::get_if<ui::TextCmd>(&c); t && t->text.find("game stage") != std::string::npos)
                return t;
        return nullptr;
    };
    const ui::TextCmd* t = line();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->x, 50.0f);
    EXPECT_EQ(t->y, 8.0f);
    EXPECT_EQ(t->colour, 0xFFFFFFFFu);
    debug.reset();
    redraw();
    EXPECT_EQ(line(), nullptr);
}

}  // namespace game_menu_road_test
}  // namespace vanto::client
