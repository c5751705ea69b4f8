// Field touch routing through the game screen on the touch layout: the
// touches go in as the frame's input, the frame's routing step hands them to
// the joystick, the camera, the HUD or the world, and the stop request is
// read where the loopback peer received it.
#include <gtest/gtest.h>

#include "client/game_screen.hpp"
#include "client/stage_frame.hpp"

#include <cmath>

#include "game/movement.hpp"
#include "hud/touch_routing.hpp"
#include "stage_road.hpp"

namespace vanto::hud {
namespace {

using test_road::HudRoad;
using test_road::PeerRole;

constexpr float kStickX = 200, kStickY = 600, kStickR = 100;

struct Finger {
    std::uint64_t id;
    std::int32_t x, y;
    std::uint8_t state;
};

class TouchRoad : public HudRoad {
protected:
    std::vector<std::array<std::int32_t, 2>> taps;
    std::vector<std::uint8_t> menu_left;  // what a late HUD step saw of the pointer
    // Stand-ins for the skill bar's stick and the skills' world tap, offered on the stage.
    JoystickProvider stick = [](std::uint32_t, std::uint32_t) {
        return std::optional<JoystickPlace>(JoystickPlace{.x = kStickX, .y = kStickY, .r = kStickR});
    };
    client::WorldTap world_tap{[this](std::int32_t x, std::int32_t y, std::uint32_t, std::uint32_t) {
        taps.push_back({x, y});
    }};

    void enter_touch(bool joystick = true) {
        ASSERT_NO_FATAL_FAILURE(enter_hud(true));
        client::StageFrame& f = *screen->stage_frame();
        f.services().withdraw<JoystickProvider>();  // the test's stick stands in for the skill bar's
        if (joystick) f.services().offer(&stick, "test stick");
        f.services().withdraw<client::WorldTap>();  // the test's tap stands in for the skills'
        f.services().offer(&world_tap, "test tap");
        f.frame().set_input_handler(InputSlot::request_box, [this](FramePass&, const ui::FrameInput& in) {
            menu_left.push_back(in.left);
            return false;
        });
    }
    void touch(std::initializer_list<Finger> fingers, float dt = 0.0f) {
        ui::FrameInput in = idle(dt);
        std::size_t i = 0;
        for (const Finger& f : fingers) in.touches[i++] = {f.id, f.x, f.y, f.state, true};
        step(in);
    }
    void none() { step(idle()); }
    // Stop requests: 3034 with the own position as both points.
    std::size_t stops() {
        std::size_t n = 0;
        for (const auto& m : got(PeerRole::field, game::kMoveRequestType)) {
            const auto& p = st->own_actor.position;
            if (m.size() == game::kMoveRequestSize && net::get_f32(m, 12) == net::get_f32(m, 24) &&
                net::get_f32(m, 16) == net::get_f32(m, 28) && net::get_f32(m, 20) == net::get_f32(m, 32) &&
                net::get_f32(m, 12) == p.x && net::get_f32(m, 20) == p.z)
                ++n;
        }
        return n;
    }
    const TouchRouter& router() { return screen->stage_frame()->touch_router(); }
};

TEST_F(TouchRoad, TheJoystickWalksBeyondItsDeadZoneAndStopsOnceWhenPulledBack) {
    ASSERT_NO_FATAL_FAILURE(enter_touch());
    const auto x = [](float fraction) { return static_cast<std::int32_t>(kStickX + fraction * kStickR); };
    touch({{1, x(0.1f), static_cast<std::int32_t>(kStickY), ui::kTouchPressed}});
    EXPECT_EQ(router().joystick_touch(), std::optional<std::uint64_t>(1));
    EXPECT_EQ(st->key_move.active, 0);
    touch({{1, x(0.2f), static_cast<std::int32_t>(kStickY), ui::kTouchHeld}}, 0.1f);
    EXPECT_EQ(st->key_move.active, 1);
    EXPECT_FLOAT_EQ(st->key_move.direction[0], 0.2f);
    EXPECT_FLOAT_EQ(st->key_move.direction[1], 0.0f);
    ASSERT_EQ(st->move_target.active, 1u);  // the world update walks
    EXPECT_EQ(stops(), 0u);
    touch({{1, x(0.1f), static_cast<std::int32_t>(kStickY), ui::kTouchHeld}});
    EXPECT_EQ(st->key_move.active, 0);
    EXPECT_EQ(stops(), 1u);
    touch({{1, x(0.1f), static_cast<std::int32_t>(kStickY), ui::kTouchHeld}});
    touch({{1, x(0.05f), static_cast<std::int32_t>(kStickY), ui::kTouchReleased}});
    none();
    EXPECT_EQ(stops(), 1u);
}

TEST_F(TouchRoad, AJoystickTouchThatVanishesWalksOnUntilNoFingerIsDown) {
    ASSERT_NO_FATAL_FAILURE(enter_touch());
    const auto y = static_cast<std::int32_t>(kStickY);
    touch({{1, static_cast<std::int32_t>(kStickX + 50), y, ui::kTouchPressed}}, 0.1f);
    ASSERT_EQ(st->key_move.active, 1);
    ASSERT_EQ(st->move_target.active, 1u);
    // The slot is reused by another finger: the joystick keeps its touch and the walk goes on.
    touch({{9, 700, 300, ui::kTouchPressed}});
    EXPECT_EQ(router().joystick_touch(), std::optional<std::uint64_t>(1));
    EXPECT_EQ(st->key_move.active, 1);
    EXPECT_EQ(stops(), 0u);
    // No finger at all: the joystick ends as if released, without a world tap.
    none();
    EXPECT_FALSE(router().joystick_touch().has_value());
    EXPECT_EQ(st->key_move.active, 0);
    EXPECT_EQ(stops(), 1u);
    EXPECT_TRUE(taps.empty());
}

TEST_F(TouchRoad, ACameraDragUnderNineteenPixelsIsAWorldTap) {
    ASSERT_NO_FATAL_FAILURE(enter_touch());
    struct Case {
        std::int32_t dx, dy;
        bool tap;
    };
    const Case cases[] = {{18, 0, true}, {10, 8, true}, {19, 0, false}, {0, -19, false}};
    std::uint64_t id = 10;
    for (const Case& c : cases) {
        taps.clear();
        const float yaw = st->camera_yaw;
        touch({{id, 700, 300, ui::kTouchPressed}});
        EXPECT_EQ(router().camera_touch(), std::optional<std::uint64_t>(id));
        touch({{id, 700 + c.dx, 300 + c.dy, ui::kTouchHeld}});
        touch({{id, 700 + c.dx, 300 + c.dy, ui::kTouchReleased}});
        EXPECT_FALSE(router().camera_touch().has_value());
        if (c.tap) {
            ASSERT_EQ(taps.size(), 1u) << c.dx << "," << c.dy;
            EXPECT_EQ(taps[0], (std::array<std::int32_t, 2>{700 + c.dx, 300 + c.dy}));
            EXPECT_FLOAT_EQ(st->camera_yaw, yaw);
        } else {
            EXPECT_TRUE(taps.empty()) << c.dx << "," << c.dy;
            EXPECT_FLOAT_EQ(st->camera_yaw, yaw + kCameraTurnRate * static_cast<float>(c.dx));
        }
        none();
        ++id;
    }
}

TEST_F(TouchRoad, PitchAndPinchStayInTheirRanges) {
    ASSERT_NO_FATAL_FAILURE(enter_touch(false));
    touch({{1, 600, 100, ui::kTouchPressed}});
    touch({{1, 600, 700, ui::kTouchHeld}});
    EXPECT_FLOAT_EQ(st->camera_pitch, kPitchMax);
    touch({{1, 600, 20, ui::kTouchHeld}});
    touch({{1, 600, 20, ui::kTouchReleased}});
    EXPECT_FLOAT_EQ(st->camera_pitch, kPitchMin);
    none();
    // Fingers apart zoom in down to 30, together out up to 250.
    touch({{2, 600, 300, ui::kTouchPressed}, {3, 650, 300, ui::kTouchPressed}});
    EXPECT_EQ(router().pinch_distance(), std::optional<float>(50));
    const float before = st->camera_distance;
    touch({{2, 600, 300, ui::kTouchHeld}, {3, 690, 300, ui::kTouchHeld}});
    EXPECT_FLOAT_EQ(st->camera_distance, before - 10);
    touch({{2, 100, 300, ui::kTouchHeld}, {3, 1200, 300, ui::kTouchHeld}});
    EXPECT_FLOAT_EQ(st->camera_distance, kCameraDistanceMin);
    touch({{2, 600, 300, ui::kTouchHeld}, {3, 601, 300, ui::kTouchHeld}});
    touch({{2, 100, 300, ui::kTouchHeld}, {3, 1200, 300, ui::kTouchHeld}});
    touch({{2, 600, 300, ui::kTouchHeld}, {3, 601, 300, ui::kTouchHeld}});
    EXPECT_FLOAT_EQ(st->camera_distance, kCameraDistanceMax);
}

TEST_F(TouchRoad, AFingerDownOnAnOpenWindowNeverTurnsTheCamera) {
    ASSERT_NO_FATAL_FAILURE(enter_touch());
    screen->stage_frame()->find<GameMenu>()->state().open = true;  // the game menu holds the touch
    touch({{5, 640, 300, ui::kTouchPressed}});
    ASSERT_FALSE(menu_left.empty());
    EXPECT_EQ(router().claimed(), std::vector<std::uint64_t>{5});
    screen->stage_frame()->find<GameMenu>()->state().open = false;
    const float yaw = st->camera_yaw;
    touch({{5, 700, 300, ui::kTouchHeld}});
    touch({{5, 900, 300, ui::kTouchHeld}});
    touch({{5, 900, 300, ui::kTouchReleased}});
    EXPECT_FLOAT_EQ(st->camera_yaw, yaw);
    EXPECT_FALSE(router().camera_touch().has_value());
    EXPECT_TRUE(taps.empty());
    none();
    EXPECT_TRUE(router().claimed().empty());
}

TEST_F(TouchRoad, AHudTouchWaitsForThePinchToEnd) {
    ASSERT_NO_FATAL_FAILURE(enter_touch());
    const HudView view{.touch_layout = true, .saved = &st->settings.hud_layout};
    const ui::UiRect menu = menu_button_rect(view, width, height);
    const auto mx = static_cast<std::int32_t>(menu.left + menu.width / 2),
               my = static_cast<std::int32_t>(menu.top + menu.height / 2);
    touch({{1, 600, 300, ui::kTouchPressed}, {2, 700, 300, ui::kTouchPressed}, {3, mx, my, ui::kTouchPressed}});
    ASSERT_TRUE(router().pinch_distance().has_value());
    ASSERT_FALSE(menu_left.empty());
    EXPECT_EQ(menu_left.back(), 0);  // no click this frame
    touch({{1, 600, 300, ui::kTouchReleased}, {2, 700, 300, ui::kTouchReleased}, {3, mx, my, ui::kTouchReleased}});
    EXPECT_FALSE(router().pinch_distance().has_value());
    EXPECT_EQ(menu_left.back(), ui::kTouchReleased);
}

TEST_F(TouchRoad, APointerLayoutFrameLeavesTheMouseAlone) {
    ASSERT_NO_FATAL_FAILURE(enter_touch());
    st->settings.touch_layout = false;
    ui::FrameInput in = idle();
    in.cursor = {321, 123};
    in.left = ui::kButtonPressed;
    in.touches[0] = {7, 700, 300, ui::kTouchPressed, true};
    step(in);
    ASSERT_FALSE(menu_left.empty());
    EXPECT_EQ(menu_left.back(), ui::kButtonPressed);
    EXPECT_FALSE(router().camera_touch().has_value());
    EXPECT_FALSE(screen->look().takes_touches);
}

TEST(HudHitTable, RectanglesAndCirclesIncludeTheirEdges) {
    HudHitTable t;
    t.add_rect(ui::UiRect::from_xywh(10, 10, 20, 20));
    t.add_circle(100, 100, 10);
    struct Case {
        float x, y;
        bool on;
    };
    const Case cases[] = {{10, 10, true}, {30, 30, true}, {30.5f, 30, false}, {110, 100, true},
                          {107, 107, true}, {107.1f, 107.1f, false}, {50, 50, false}};
    for (const Case& c : cases) EXPECT_EQ(t.touch_on_hud(c.x, c.y), c.on) << c.x << "," << c.y;
    t.clear();
    EXPECT_FALSE(t.touch_on_hud(10, 10));
}

}  // namespace
}  // namespace vanto::hud
