// Where the GM button stands: under the game menu's button (and under the
// HUD's button stack when that stands in the same column), sized by the
// layout, and nowhere below level 20, while the chat line is typed into or
// while any window or modal state takes the input. The window's own road is
// tests/client/gm_window_road_test.cpp.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

#include "game/game_state.hpp"
#include "gm/gm_window.hpp"
#include "hud/hud.hpp"
#include "ui/input_gate.hpp"

namespace vanto::gm {
namespace {

std::array<float, 4> edges(const ui::UiRect& r) { return {r.left, r.top, r.right, r.bottom}; }

TEST(GmButton, StandsUnderTheMenuButton) {
    const auto state = std::make_unique<game::GameState>();
    ui::InputGate gate;
    hud::HudView view;
    view.own_dead = true;  // no button stack under the menu button
    ASSERT_EQ(edges(hud::menu_button_rect(view, 700, 500)), (std::array<float, 4>{640, 10, 688, 58}));
    auto r = gm_button_rect(*state, view, gate, 30, 700, 500);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(edges(*r), (std::array<float, 4>{642, 66, 686, 100}));
    // The stack in the same column pushes it down below the stack.
    view.own_dead = false;
    const auto stack = hud::hud_button_stack_rect(view, 700, 500);
    ASSERT_TRUE(stack.has_value());
    r = gm_button_rect(*state, view, gate, 30, 700, 500);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->top, std::floor(stack->bottom + 8));
    // The touch layout's button is larger.
    view.touch_layout = true;
    r = gm_button_rect(*state, view, gate, 20, 700, 500);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->width, 52.0f);
    EXPECT_EQ(r->height, 40.0f);
}

TEST(GmButton, IsHiddenWhileSomethingElseHasTheInput) {
    const auto state = std::make_unique<game::GameState>();
    ui::InputGate gate;
    const hud::HudView view{};
    EXPECT_FALSE(gm_button_rect(*state, view, gate, 19, 700, 500).has_value());
    EXPECT_TRUE(gm_button_rect(*state, view, gate, 20, 700, 500).has_value());
    state->chat.editing = true;
    EXPECT_FALSE(gm_button_rect(*state, view, gate, 30, 700, 500).has_value());
    state->chat.editing = false;
    const bool open = true;
    for (ui::GateEntry e : {ui::GateEntry::bag, ui::GateEntry::game_menu, ui::GateEntry::gm_tool}) {
        gate.register_entry(e, ui::flag_gate_hook(open));
        EXPECT_FALSE(gm_button_rect(*state, view, gate, 30, 700, 500).has_value()) << static_cast<int>(e);
        gate.unregister_entry(e);
    }
}

}  // namespace
}  // namespace vanto::gm
