// A click on the world in a running program: the window's cursor and button
// events become the frame's input, the game screen hands it to the in-game
// step, and a click on the monster the field server brought into view sends
// the attack request the loopback peer reads.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "client/frame_road.hpp"
#include "game/world_input.hpp"
#include "net/combat_wire.hpp"
#include "support/env_guard.hpp"
#include "support/world_messages.hpp"

namespace vanto::client {
namespace {

TEST_F(FrameRoad, AClickOnTheMonsterInTheWindowSwingsAtIt) {
    ASSERT_NO_FATAL_FAILURE(enter_game());
    game::GameState* st = controller().game()->state();
    ASSERT_NE(st, nullptr);
    const math::Vec3 own = st->own_actor.position;
    constexpr std::uint32_t kWolfId = 0x601;
    peer.send(test::PeerRole::field, test::world::creature_appear({.id = kWolfId, .map_id = peer.script.map_id,
                                                                   .class_id = 1, .position = {own.x + 9, own.y, own.z}}));
    ASSERT_TRUE(redraw_until([&] { return st->creature_map.contains(kWolfId); }));
    const game::FieldPlayer& wolf = st->creature_map.at(kWolfId);
    ASSERT_TRUE(wolf.model.has_value());

    // The middle of the wolf's box, where the window shows it.
    const auto shown = window_point_of(wolf);
    ASSERT_TRUE(shown.has_value());
    const float px = (*shown)[0], py = (*shown)[1];
    const auto w = client->screen_size[0], h = client->screen_size[1];
    ASSERT_TRUE(px >= 0 && px < static_cast<float>(w) && py >= 0 && py < static_cast<float>(h));

    const auto attacks = [&] { return peer.received_of(test::PeerRole::field, net::combat_msg::kAttackRequest); };
    const std::size_t before = attacks().size();
    click_at(std::round(px) / scale(), std::round(py) / scale());
    EXPECT_EQ(st->input.selected_target.id, kWolfId);
    ASSERT_TRUE(redraw_until([&] { return attacks().size() > before; }));
    for (const test::PeerBytes& m : attacks()) {
        ASSERT_EQ(m.size(), 24u);
        EXPECT_EQ(m[8], game::kKindMonster);
        EXPECT_EQ(static_cast<std::uint32_t>(m[12] | m[13] << 8), kWolfId);
    }
}

// The world's clicks under an interface scale: the frame's cursor is in
// interface units, and the world must measure the screen in the same units,
// or every pick lands off towards the top-left by the scale.
struct ScaleCase {
    const char* name;
    std::optional<std::string> override_scale;  // VANTO_UI_SCALE while in game
    float scale;
};

class WorldClickUnderScale : public FrameRoad, public ::testing::WithParamInterface<ScaleCase> {
protected:
    // A window pixel on the scale's grid, so that the interface point the
    // click is sent at stands for exactly this pixel.
    std::array<float, 2> on_grid(float x, float y) const {
        return {std::round(x / scale()) * scale(), std::round(y / scale()) * scale()};
    }
    void click_pixel(std::array<float, 2> p) { click_at(p[0] / scale(), p[1] / scale()); }
};

TEST_P(WorldClickUnderScale, AClickWalksToTheGroundAndPicksTheMonsterUnderThePointer) {
    const ScaleCase& c = GetParam();
    test::ScopedEnv scale_env("VANTO_UI_SCALE", c.override_scale);
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    ASSERT_FLOAT_EQ(client->ui_scale, c.scale);
    game::GameState& st = state();
    const auto w = static_cast<float>(client->screen_size[0]), h = static_cast<float>(client->screen_size[1]);

    // The ground: the walk goes to the point the window shows under the
    // pointer, wherever on the screen it is.
    for (const auto& [fx, fy] : {std::pair{0.3f, 0.8f}, std::pair{0.75f, 0.6f}}) {
        const std::array<float, 2> at = on_grid(w * fx, h * fy);
        SCOPED_TRACE(testing::Message() << "ground at " << at[0] << ", " << at[1]);
        st.move_target = {};
        send(platform::event::CursorMoved{at[0], at[1]});
        redraw();
        send(platform::event::MouseInput{platform::MouseButton::left, platform::ElementState::pressed});
        redraw();
        ASSERT_EQ(st.move_target.active, 1u) << "no walk";
        // Seen on the press's frame: the camera has followed the first step
        // (some 6 pixels here); a pick in the wrong units misses by hundreds.
        const auto shown = window_point(st.move_target.point);
        ASSERT_TRUE(shown.has_value());
        EXPECT_NEAR((*shown)[0], at[0], 10.0f);
        EXPECT_NEAR((*shown)[1], at[1], 10.0f);
        send(platform::event::MouseInput{platform::MouseButton::left, platform::ElementState::released});
        redraw();
    }

    // The monster: a click on the middle of its box selects it.
    const math::Vec3 own = st.own_actor.position;
    constexpr std::uint32_t kWolfId = 0x602;
    peer.send(test::PeerRole::field, test::world::creature_appear({.id = kWolfId, .map_id = peer.script.map_id,
                                                                   .class_id = 1, .position = {own.x + 9, own.y, own.z}}));
    ASSERT_TRUE(redraw_until([&] { return st.creature_map.contains(kWolfId); }));
    const auto wolf_at = window_point_of(st.creature_map.at(kWolfId));
    ASSERT_TRUE(wolf_at.has_value());
    ASSERT_TRUE((*wolf_at)[0] >= 0 && (*wolf_at)[0] < w && (*wolf_at)[1] >= 0 && (*wolf_at)[1] < h);
    click_pixel(on_grid((*wolf_at)[0], (*wolf_at)[1]));
    EXPECT_EQ(st.input.selected_target.id, kWolfId);
}

INSTANTIATE_TEST_SUITE_P(Scales, WorldClickUnderScale,
                         ::testing::Values(ScaleCase{"one", std::nullopt, 1.0f}, ScaleCase{"two", "2", 2.0f},
                                           ScaleCase{"one_and_a_half", "1.5", 1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vanto::client
