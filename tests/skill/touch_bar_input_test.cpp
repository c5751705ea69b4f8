// The touch HUD under a pointer (a mouse on the touch layout) through the
// game screen's frame: the joystick's press, drive and release, the skill
// buttons' aimed release, and the buttons that act only on a release over
// the button the press began on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/movement.hpp"
#include "rules/skills.hpp"
#include "skill/skillui/touch_hud.hpp"
#include "skill_stage.hpp"

namespace vanto::skill {
namespace touch_bar_input_test {

using namespace test_stage;

constexpr float kTouchBarDt = 0.016f;
constexpr std::uint32_t kTouchBarSkillRequest = 3303;

class TouchBarInput : public SkillStage {
protected:
    void enter_touch(bool floating = false) {
        ASSERT_NO_FATAL_FAILURE(enter());
        st->settings.touch_layout = true;
        st->settings.options->joystick_floating = floating;
        frame(idle());
        new_field();
    }
    SkillUiState& ui() { return skills().ui; }
    TouchHudLayout layout() { return touch_hud_layout(skills().ui, *st, kW, kH); }
    void pointer(float x, float y, std::uint8_t button, float dt = kTouchBarDt) {
        ui::FrameInput in = idle(dt);
        in.cursor = {static_cast<std::int32_t>(std::lround(x)), static_cast<std::int32_t>(std::lround(y))};
        in.left = button;
        frame(in);
    }
    void press(float x, float y) { pointer(x, y, ui::kButtonPressed); }
    void hold(float x, float y, float dt = kTouchBarDt) { pointer(x, y, ui::kButtonHeld | ui::kButtonMoved, dt); }
    void release(float x, float y) { pointer(x, y, ui::kButtonReleased); }
    void tap_at(float x, float y) {
        press(x, y);
        release(x, y);
    }
    // The move requests since the last look: stops (from the character's
    // place to itself) and walks.
    struct Moves {
        std::vector<PeerBytes> stops, walks;
    };
    Moves moves() {
        Moves m;
        for (const PeerBytes& b : of_type(new_field(), game::kMoveRequestType)) {
            const bool stop = std::equal(b.begin() + 12, b.begin() + 24, b.begin() + 24);
            (stop ? m.stops : m.walks).push_back(b);
        }
        return m;
    }
};

// A fixed joystick pushed inside its dead zone and let go sends no stop (no
// walk to stop) and its knob comes back; pushed past it, it walks one step
// each move interval (the drive time runs on between frames rather than
// starting again each frame), and letting go sends exactly one stop.
TEST_F(TouchBarInput, TheFixedJoystickStopsOnlyTheWalkItDrove) {
    ASSERT_NO_FATAL_FAILURE(enter_touch());
    const TouchHudLayout l = layout();
    const float cx = l.joystick.x, cy = l.joystick.y, r = l.joystick_radius;
    press(cx, cy);
    EXPECT_EQ(ui().joystick_held, 1);
    hold(cx + 0.15f * r, cy);
    EXPECT_GT(ui().joystick_vector[0], 0.1f);
    EXPECT_EQ(st->key_move.active, 0u) << "inside the dead zone";
    release(cx + 0.15f * r, cy);
    EXPECT_EQ(ui().joystick_held, 0);
    EXPECT_EQ(ui().joystick_vector, (std::array<float, 2>{0, 0}));
    Moves m = moves();
    EXPECT_TRUE(m.stops.empty()) << "nothing walked";
    EXPECT_TRUE(m.walks.empty());

    press(cx, cy);
    hold(cx + 0.5f * r, cy);
    ASSERT_EQ(st->key_move.active, 1u);
    EXPECT_NEAR(st->key_move.direction[0], 0.5f, 0.03f) << "pushed halfway to the right";
    EXPECT_NEAR(st->key_move.direction[1], 0.0f, 0.03f);
    moves();
    for (int i = 0; i < 20; ++i) hold(cx + 0.5f * r, cy, 0.05f);  // one second
    m = moves();
    EXPECT_GE(m.walks.size(), 4u);
    EXPECT_LE(m.walks.size(), 6u) << "one step each 0.2 s, not one each frame";
    EXPECT_TRUE(m.stops.empty());
    release(cx + 0.5f * r, cy);
    EXPECT_EQ(st->key_move.active, 0u);
    EXPECT_EQ(ui().joystick_vector, (std::array<float, 2>{0, 0}));
    m = moves();
    ASSERT_EQ(m.stops.size(), 1u);
    EXPECT_EQ(m.stops[0].size(), game::kMoveRequestSize);
    EXPECT_TRUE(m.walks.empty());
}

// The floating joystick: a press in its zone puts it down under the pointer;
// let go without leaving the dead zone, the press was a tap on the field
// (the wolf under it is chosen); pushed past the dead zone it walks and the
// release is no tap. Either way the stick is not placed afterwards.
TEST_F(TouchBarInput, AFloatingJoystickThatNeverLeftTheDeadZoneIsATap) {
    ASSERT_NO_FATAL_FAILURE(enter_touch(true));
    // A wolf drawn in the floating zone, away from every control.
    const auto free_spot = [&](std::array<std::int32_t, 2> p) {
        const float x = static_cast<float>(p[0]), y = static_cast<float>(p[1]);
        // Where the stick is put down unmoved: a whole stick's room from the edges.
        const float room = layout().joystick_radius + 10;
        return y < kH - room && x > room && floating_joystick_zone_hit(ui(), *st, x, y, kW, kH) &&
               touch_hud_hit_test(layout(), x, y).kind == kNoTouchButton;
    };
    std::optional<math::Vec3> at;
    for (float z = -40; z <= 40 && !at; z += 5)
        for (float x = -40; x <= 0 && !at; x += 5)
            if (free_spot(pixel_of(math::Vec3{x, 6, z}))) at = math::Vec3{x, 0, z};
    ASSERT_TRUE(at.has_value()) << "no field point in the floating zone";
    const game::FieldPlayer& w = wolf(0x6C1, *at);
    const std::array<std::int32_t, 2> p = pixel_of(w);
    ASSERT_TRUE(free_spot(p));
    const float px = static_cast<float>(p[0]), py = static_cast<float>(p[1]);
    const float r = layout().joystick_radius;

    struct Case {
        const char* name;
        float push;  // in joystick radii, to the right
        bool chosen;
    };
    const Case cases[] = {{"a tap", 0.1f, true}, {"a push", 0.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        st->input.selected_target = {};
        skills().remembered = {};
        moves();
        press(px, py);
        EXPECT_EQ(ui().joystick_placed, 1u);
        EXPECT_NEAR(layout().joystick.x, px, 1.0f) << "put down under the pointer";
        hold(px + c.push * r, py);
        hold(px + c.push * r, py, 0.3f);
        release(px + c.push * r, py);
        EXPECT_EQ(ui().joystick_held, 0);
        EXPECT_EQ((st->input.selected_target.flags & 1u) != 0 && st->input.selected_target.id == 0x6C1u, c.chosen);
        const Moves m = moves();
        EXPECT_EQ(m.stops.size(), c.chosen ? 0u : 1u) << "only a walk is stopped";
    }
}

// A skill button held past 0.16 s aims; let go where it was pressed, the aim
// vector is zero and the aim path uses Strike on the wolf nearby. Dragged
// out over empty ground with no enemy near, Strike (an actor skill) says so
// and nothing is sent.
TEST_F(TouchBarInput, AHeldSkillButtonGoesThroughTheAimPath) {
    ASSERT_NO_FATAL_FAILURE(enter_touch());
    const TouchHudLayout l = layout();
    const float bx = l.skills[0].x, by = l.skills[0].y;
    ASSERT_EQ(st->player_state.skill_bar[0], 0x00000001u);
    // Nobody near: the drag ends on the ground.
    press(bx, by);
    hold(bx - 60, by - 30, 0.1f);
    hold(bx - 60, by - 30, 0.1f);
    ASSERT_TRUE(ui().touch_press.aiming);
    ASSERT_FALSE(ui().touch_press.in_cancel_zone);
    release(bx - 60, by - 30);
    EXPECT_EQ(ui().touch_press.preview.state, kPressIdle);
    ASSERT_FALSE(st->player_state.notices.on_screen.empty());
    EXPECT_EQ(st->player_state.notices.on_screen.back().text,
              rules::find_skill_data(st->player_state.skills, 0x00000001)->name + ": no target there");
    EXPECT_EQ(st->player_state.notices.on_screen.back().tag, std::optional<std::string>("NOTARGET_SKILL"));
    EXPECT_TRUE(of_type(new_field(), kTouchBarSkillRequest).empty());

    wolf(0x6C2, {0, 0, 8});
    press(bx, by);
    hold(bx, by, 0.1f);
    hold(bx, by, 0.1f);
    ASSERT_TRUE(ui().touch_press.aiming) << "held 0.2 s";
    EXPECT_EQ(ui().touch_press.aim, (std::array<float, 2>{0, 0}));
    EXPECT_EQ(ui().touch_press.preview.state, 1u);
    EXPECT_EQ(ui().touch_press.preview.id, 0x6C2u);
    release(bx, by);
    const auto used = of_type(new_field(), kTouchBarSkillRequest);
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(st->input.selected_target.id, 0x6C2u);
}

// The round buttons act on a release over the button the press began on:
// a page dot pressed and let go over another dot leaves the page, over
// itself shows its page; "Attack" pressed and let go over "Ride" neither
// attacks nor rides, while "Ride" alone asks for the mount.
TEST_F(TouchBarInput, AButtonActsOnlyWhenReleasedOverItself) {
    ASSERT_NO_FATAL_FAILURE(enter_touch());
    wolf(0x6C3, {0, 0, 8});
    const TouchHudLayout l = layout();
    const auto entry = [&](std::int64_t kind) {
        for (std::size_t i = 0; i < l.buttons.size(); ++i)
            if (l.buttons[i].kind == kind) return i;
        ADD_FAILURE() << "no button of kind " << kind;
        return std::size_t{0};
    };
    const std::size_t pages = entry(kPageButton), ride = entry(kRideButton);
    const float d = 2.13f * l.button_radius[pages];
    const auto dot = [&](int k) {
        return std::array<float, 2>{l.buttons[pages].x + (static_cast<float>(k) - 1.5f) * d, l.buttons[pages].y};
    };
    ASSERT_EQ(ui().page, 0u);
    press(dot(2)[0], dot(2)[1]);
    EXPECT_EQ(ui().pressed_button.kind, kPageButton);
    EXPECT_EQ(ui().pressed_button.index, 2u);
    release(dot(3)[0], dot(3)[1]);
    EXPECT_EQ(ui().page, 0u);
    tap_at(dot(2)[0], dot(2)[1]);
    EXPECT_EQ(ui().page, 2u);

    const std::size_t notices = st->player_state.notices.history.size();
    press(l.attack.x, l.attack.y);
    EXPECT_EQ(ui().pressed_button.kind, kAttackButton);
    release(l.buttons[ride].x, l.buttons[ride].y);
    EXPECT_EQ(ui().pressed_button.kind, kNoTouchButton);
    EXPECT_NE(st->attack_target.id, 0x6C3u);
    EXPECT_EQ(st->player_state.notices.history.size(), notices) << "no ride either";
    tap_at(l.buttons[ride].x, l.buttons[ride].y);
    EXPECT_EQ(st->player_state.notices.history.size(), notices + 1) << "no mount worn: the ride says so";
    tap_at(l.attack.x, l.attack.y);
    EXPECT_EQ(st->attack_target.id, 0x6C3u);
}

// A finger on the joystick is the touch routing's from its press to its
// release: the routing drives the walk and stops it once, and the skill bar's
// pointer rules never see that finger in the same frame (they would grab or
// put down the stick a second time and send a second stop).
class TouchBarJoystickFinger : public TouchBarInput, public ::testing::WithParamInterface<bool> {
protected:
    void finger(float x, float y, std::uint8_t state, float dt = kTouchBarDt) {
        ui::FrameInput in = idle(dt);  // the platform makes no mouse of a touch
        in.touches[0] = {41, static_cast<std::int32_t>(std::lround(x)), static_cast<std::int32_t>(std::lround(y)),
                         state, true};
        frame(in);
    }
    void expect_pointer_rules_untouched() {
        EXPECT_EQ(ui().joystick_held, 0);
        EXPECT_EQ(ui().joystick_moved, 0);
        EXPECT_EQ(ui().joystick_placed, 0u);
        EXPECT_EQ(ui().joystick_vector, (std::array<float, 2>{0, 0}));
        EXPECT_EQ(ui().pressed_button.kind, kNoTouchButton);
    }
};

TEST_P(TouchBarJoystickFinger, NeverReachesThePointerRules) {
    ASSERT_NO_FATAL_FAILURE(enter_touch(GetParam()));
    const TouchHudLayout l = layout();
    const float cx = l.joystick.x, cy = l.joystick.y, r = l.joystick_radius;
    moves();
    finger(cx, cy, ui::kTouchPressed);
    expect_pointer_rules_untouched();
    for (int i = 0; i < 5; ++i) {
        finger(cx + 0.6f * r, cy, ui::kTouchHeld, 0.1f);
        expect_pointer_rules_untouched();
        EXPECT_EQ(st->key_move.active, 1u) << "the routing drives the walk";
    }
    Moves m = moves();
    EXPECT_FALSE(m.walks.empty());
    EXPECT_TRUE(m.stops.empty());
    finger(cx + 0.6f * r, cy, ui::kTouchReleased);
    expect_pointer_rules_untouched();
    EXPECT_EQ(st->key_move.active, 0u);
    frame(idle(kTouchBarDt));
    m = moves();
    EXPECT_EQ(m.stops.size(), 1u) << "one stop, not one per consumer";
    EXPECT_TRUE(m.walks.empty());
}

INSTANTIATE_TEST_SUITE_P(FixedAndFloating, TouchBarJoystickFinger, ::testing::Bool());

}  // namespace touch_bar_input_test
}  // namespace vanto::skill
