// The basic information, the buff HUD and the damage figures through the
// program's own road: the sample client joins the loopback peer's game, the
// field server sends its news after the landing, and the frame's draw list
// shows them; a click on the effect icon and Enter send the removal.
#include <gtest/gtest.h>

#include <algorithm>

#include "client/frame_road.hpp"
#include "client/stage_hud.hpp"
#include "hud/buff_ui.hpp"
#include "hud/hud_panels.hpp"
#include "net/wire.hpp"
#include "sample/sample_info.hpp"
#include "support/combat_messages.hpp"
#include "support/draw_lists.hpp"
#include "support/info_messages.hpp"
#include "support/world_messages.hpp"

namespace vanto::client {
namespace info_road_test {

constexpr std::uint32_t kOwnId = 101;  // the first character of the peer's list
constexpr std::uint32_t kWolfId = 612;
constexpr std::uint16_t kEffectSlot = 3;

class InfoRoad : public FrameRoad {
protected:
    std::vector<const ui::ImageCmd*> images(std::string_view name) { return test::images_named(list(), name); }
    bool has_text(std::string_view t) { return test::has_text(list(), t); }
};

// The effect icons stand in the order their effects appeared, not in slot
// order: Oath (slot 5) came first, Stoneskin (slot 3) after it.
TEST_F(InfoRoad, EffectIconsKeepTheOrderTheirEffectsAppearedIn) {
    constexpr std::uint16_t kOathSlot = 5;
    peer.after_landing = {test::info::own_effect(kOathSlot, sample::kSampleOathSkill, 0, 60.0f, 50.0f)};
    ASSERT_NO_FATAL_FAILURE(enter_game());
    ASSERT_TRUE(redraw_until([&] { return state().player_state.own_buffs.contains(kOathSlot); }));
    redraw();
    peer.send(test::PeerRole::field,
              test::info::own_effect(kEffectSlot, sample::kSampleStoneskinSkill, 0, 30.0f, 25.0f));
    ASSERT_TRUE(redraw_until([&] { return state().player_state.own_buffs.contains(kEffectSlot); }));
    redraw();
    hud::IconGridScratch grid;
    const auto size = interface_size();
    const auto cells = hud::layout_effect_icons(stage_frame()->find<client::InfoFeature>()->info_view(), size[0], size[1], grid);
    const auto at = [&](std::uint16_t slot) {
        return std::find_if(cells.begin(), cells.end(), [&](const hud::EffectIconCell& c) { return c.slot == slot; });
    };
    ASSERT_NE(at(kOathSlot), cells.end());
    ASSERT_NE(at(kEffectSlot), cells.end());
    EXPECT_LT(at(kOathSlot)->rect.left, at(kEffectSlot)->rect.left);
}

TEST_F(InfoRoad, TheFieldServersNewsShowInTheFrame) {
    peer.after_landing = {test::world::points(kOwnId, 700, 1500, 0),
                          test::info::own_effect(kEffectSlot, sample::kSampleStoneskinSkill, 0, 30.0f, 25.0f),
                          test::info::server_events(1.5f, 0.0f, 0.0f)};
    ASSERT_NO_FATAL_FAILURE(enter_game());
    ASSERT_TRUE(redraw_until([&] {
        return state().server_events.exp_rate == 1.5f && state().player_state.own_buffs.contains(kEffectSlot) &&
               state().player_state.points[0] == 700;
    }));
    redraw();
    // The HP fill: 700 of 1500 of the fill control's width (172 of the bar's 174).
    const auto bar = images("info_bar_back.tga");
    const auto hp = images("info_bar_HP.tga");
    ASSERT_FALSE(bar.empty());
    ASSERT_EQ(hp.size(), 1u);
    const float bar_w = bar[0]->corners[1].x - bar[0]->corners[0].x;
    const float fill_w = hp[0]->corners[1].x - hp[0]->corners[0].x;
    EXPECT_NEAR(fill_w / (bar_w * 172.0f / 174.0f), 700.0f / 1500.0f, 1e-3f);
    EXPECT_TRUE(has_text("700"));
    // The effect's icon from the sample sheet in its cell (the join's own
    // buffs have theirs too), with a green gauge: 25 s of 30 s (the skill step counts it down).
    const hud::InfoView view = stage_frame()->find<client::InfoFeature>()->info_view();
    hud::IconGridScratch grid;
    const auto size = interface_size();
    const auto cells = hud::layout_effect_icons(view, size[0], size[1], grid);
    const auto cell = std::find_if(cells.begin(), cells.end(), [](const hud::EffectIconCell& c) { return c.slot == kEffectSlot; });
    ASSERT_NE(cell, cells.end());
    const ui::UiRect r = cell->rect;
    const auto inside = [&](const ui::ImageCmd* i) {
        return i->corners[0].x >= r.left - 0.01f && i->corners[1].x <= r.right + 0.01f && i->corners[0].y >= r.top - 0.01f;
    };
    // The join's buff draws from the same sheet in its own cell.
    const auto icons = images(sample::kSampleSkillIconSheet);
    EXPECT_EQ(std::count_if(icons.begin(), icons.end(), inside), 1);
    const auto green = images("info_gauge_GREEN.tga");
    EXPECT_TRUE(std::any_of(green.begin(), green.end(), inside));
    EXPECT_TRUE(has_text("x1.5"));
    EXPECT_EQ(images("@event-icons.png").size(), 1u);

    // A hit on a wolf next to the own character: one figure, critical first.
    const game::FieldPlayer& own = state().own_actor;
    peer.send(test::PeerRole::field,
              test::world::creature_appear({kWolfId, state().map_id, 1, {own.position.x, own.position.y, own.position.z}, 50}));
    ASSERT_TRUE(redraw_until([&] { return state().creature_map.contains(kWolfId); }));
    peer.send(test::PeerRole::field, test::combat::damage(3043, 2, kWolfId, 57, 0x2));
    ASSERT_TRUE(redraw_until([&] { return !images("info_damage_digits.tga").empty(); }));
    EXPECT_EQ(images("info_damage_digits.tga").size(), 2u);  // 5 and 7
    EXPECT_EQ(images("info_damage_words.tga").size(), 1u);   // the critical word

    // A click on the effect icon opens the removal confirm; Enter sends 5942.
    click(r);
    const hud::BuffHudState& buff_hud = stage_frame()->find<client::InfoFeature>()->buff_hud();
    ASSERT_EQ(buff_hud.removal_open, 1u);
    EXPECT_TRUE(has_text("Yes"));
    key(SDL_SCANCODE_RETURN);
    redraw();
    EXPECT_EQ(buff_hud.removal_open, 0u);
    EXPECT_FALSE(state().chat.editing) << "the confirm's Enter does not start typing in the chat";
    ASSERT_TRUE(redraw_until([&] { return !peer.received_of(test::PeerRole::field, 5942).empty(); }));
    const auto removal = peer.received_of(test::PeerRole::field, 5942)[0];
    ASSERT_EQ(removal.size(), 12u);
    EXPECT_EQ(net::get_u32(removal, 8), kEffectSlot);
}

// On the touch layout the removal confirm holds the touch: a tap on the
// effect icon opens it, a tap on its Yes sends the removal, and the world
// gets no tap (no walk starts toward the button's place on the ground).
TEST_F(InfoRoad, TheRemovalConfirmsYesIsTappedNotTheWorld) {
    peer.after_landing = {test::info::own_effect(kEffectSlot, sample::kSampleStoneskinSkill, 0, 30.0f, 25.0f)};
    ASSERT_NO_FATAL_FAILURE(enter_game(true, 1280, 720));
    ASSERT_TRUE(state().settings.touch_layout);
    ASSERT_TRUE(redraw_until([&] { return state().player_state.own_buffs.contains(kEffectSlot); }));
    redraw();
    const auto size = interface_size();
    hud::IconGridScratch grid;
    const auto cells =
        hud::layout_effect_icons(stage_frame()->find<client::InfoFeature>()->info_view(), size[0], size[1], grid);
    const auto cell = std::find_if(cells.begin(), cells.end(), [](const hud::EffectIconCell& c) { return c.slot == kEffectSlot; });
    ASSERT_NE(cell, cells.end());
    tap(cell->rect);
    const hud::BuffHudState& buff_hud = stage_frame()->find<client::InfoFeature>()->buff_hud();
    ASSERT_EQ(buff_hud.removal_open, 1u);
    redraw();

    const std::size_t moves = peer.received_of(test::PeerRole::field, 3034).size();
    tap(hud::confirm_layout(size[0], size[1]).yes);
    ASSERT_TRUE(redraw_until([&] { return !peer.received_of(test::PeerRole::field, 5942).empty(); }));
    EXPECT_EQ(net::get_u32(peer.received_of(test::PeerRole::field, 5942)[0], 8), kEffectSlot);
    EXPECT_EQ(buff_hud.removal_open, 0u);
    for (int i = 0; i < 5; ++i) redraw();
    EXPECT_EQ(peer.received_of(test::PeerRole::field, 3034).size(), moves) << "the tap reached the world";
    EXPECT_TRUE(state().own_actor.path.empty());
}

}  // namespace info_road_test
}  // namespace vanto::client
