#include "ui/input_gate.hpp"

#include <gtest/gtest.h>

#include "support/gate_windows.hpp"

namespace vanto::ui {
namespace {

// The window states of a game, registered as the window features do it.
struct Windows : test::GateWindows {
    bool blocked(float x, float y, std::uint32_t w, std::uint32_t h) const {
        return is_world_input_blocked(gate, x, y, w, h);
    }
    bool capturing(std::uint32_t w, std::uint32_t h) const { return is_ui_capturing_input(gate, w, h); }
};

TEST(InputGate, NothingOpenLeavesTheWorldItsClicks) {
    Windows win;
    EXPECT_FALSE(win.blocked(640, 360, 1280, 720));
    EXPECT_FALSE(win.capturing(1280, 720));
    InputGate empty;  // nothing registered: every window counts as closed
    EXPECT_FALSE(is_world_input_blocked(empty, 10, 10, 1280, 720));
    EXPECT_FALSE(is_ui_capturing_input(empty, 1280, 720));
}

TEST(InputGate, EveryPlainStateBlocksAndCaptures) {
    for (std::size_t i = 0; i <= static_cast<std::size_t>(GateEntry::own_dead); ++i) {
        Windows win;
        win.flags[i] = true;
        EXPECT_TRUE(win.blocked(640, 360, 1280, 720)) << i;
        EXPECT_TRUE(win.capturing(1280, 720)) << i;
    }
}

TEST(InputGate, CaptureOnlyStatesLeaveWorldClicks) {
    const GateEntry capture_only[] = {GateEntry::friends, GateEntry::inspect, GateEntry::club_modal,
                                      GateEntry::locker, GateEntry::chat_macro, GateEntry::reward_box,
                                      GateEntry::style_card, GateEntry::wear_preview, GateEntry::move_to_friend,
                                      GateEntry::hud_layout_editor, GateEntry::quest, GateEntry::gm_tool};
    for (GateEntry e : capture_only) {
        Windows win;
        win.flag(e) = true;
        EXPECT_FALSE(win.blocked(640, 360, 1280, 720)) << static_cast<int>(e);
        EXPECT_TRUE(win.capturing(1280, 720)) << static_cast<int>(e);
    }
    // The chat window captures only in the touch layout.
    Windows win;
    win.flag(GateEntry::chat) = true;
    EXPECT_FALSE(win.capturing(1280, 720));
    win.flag(GateEntry::touch_layout) = true;
    EXPECT_TRUE(win.capturing(1280, 720));
}

TEST(InputGate, CodexRectangleAndCaptureWithoutPointer) {
    const UiRect r = codex_gate_rect(1280, 720);
    EXPECT_NEAR(r.width, 847.74f, 0.05f);
    EXPECT_NEAR(r.height, 543.48f, 0.05f);
    EXPECT_EQ(r.left, 216.0f);
    EXPECT_EQ(r.top, 88.0f);

    Windows win;
    win.codex.open = true;
    EXPECT_TRUE(win.blocked(216.0f, 88.0f, 1280, 720));  // the corner is inside
    EXPECT_TRUE(win.blocked(r.right, r.bottom, 1280, 720));
    EXPECT_FALSE(win.blocked(215.9f, 300.0f, 1280, 720));
    EXPECT_FALSE(win.blocked(10.0f, 10.0f, 1280, 720));
    // Capture never reads the pointer: the pointer-layout codex does not count,
    EXPECT_FALSE(win.capturing(1280, 720));
    // its registration prompt and the touch layout take the whole screen.
    win.codex.registration_prompt_open = true;
    EXPECT_TRUE(win.blocked(1.0f, 1.0f, 1280, 720));
    EXPECT_TRUE(win.capturing(1280, 720));
    win.codex.registration_prompt_open = false;
    win.flag(GateEntry::touch_layout) = true;
    EXPECT_TRUE(win.capturing(1280, 720));
}

TEST(InputGate, PartyWindowLayoutAndCloseButton) {
    PartyGateState party{true, 0.0f, 0.0f};
    const PartyGateLayout l = party_gate_layout(party, 1920, 1080, false);
    EXPECT_FLOAT_EQ(l.scale, 1.15f);
    EXPECT_EQ(l.rows, 8);
    EXPECT_NEAR(l.panel.width, 437.0f, 1e-3f);
    EXPECT_NEAR(l.panel.height, 690.0f, 1e-3f);
    EXPECT_EQ(l.panel.left, 741.0f);
    EXPECT_EQ(l.panel.top, 195.0f);

    Windows win;
    win.party.open = true;
    EXPECT_TRUE(win.blocked(741.0f, 195.0f, 1920, 1080));
    EXPECT_FALSE(win.blocked(740.0f, 195.0f, 1920, 1080));
    // The close button reaches above the panel.
    EXPECT_TRUE(win.blocked(741.0f + 360.0f * 1.15f, 195.0f - 2.0f, 1920, 1080));
    EXPECT_FALSE(win.blocked(741.0f + 100.0f, 195.0f - 2.0f, 1920, 1080));
    // An open party window captures through its open state alone.
    EXPECT_TRUE(win.capturing(1920, 1080));
    // A drag far off the screen keeps the panel on it.
    win.party.drag_x = 5000.0f;
    EXPECT_TRUE(win.blocked(1919.0f, 540.0f, 1920, 1080));
}

TEST(InputGate, BagAndCharacterWindows) {
    Windows win;
    win.bag.character_open = true;  // pointer layout, landscape: the whole screen
    EXPECT_TRUE(win.blocked(1.0f, 1.0f, 1280, 720));
    EXPECT_TRUE(win.capturing(1280, 720));

    win.bag.character_open = false;
    win.bag.bag_open = true;
    const BagGateRects land = bag_gate_rects(1280, 720);
    EXPECT_EQ(land.bag.right, 1280.0f);
    EXPECT_TRUE(win.blocked(land.bag.left, 360.0f, 1280, 720));
    EXPECT_FALSE(win.blocked(land.bag.left - 1.0f, 360.0f, 1280, 720));
    // The split-stack panel counts only while its dialog is shown.
    const float sx = land.split.left + 1.0f, sy = land.split.top + 1.0f;
    EXPECT_FALSE(win.blocked(sx, sy, 1280, 720));
    win.bag.split_state = 0;
    EXPECT_TRUE(win.blocked(sx, sy, 1280, 720));
    win.bag.split_state = kSplitStackClosed;
    // A bag action in progress takes every click.
    win.bag.action_state = 0;
    EXPECT_TRUE(win.blocked(1.0f, 1.0f, 1280, 720));
}

TEST(InputGate, PortraitBelow760UsesTheFixedMarginRectangle) {
    for (std::uint32_t h : {800u, 1500u}) {
        const BagGateRects r = bag_gate_rects(700, h);
        EXPECT_EQ(r.bag.left, 12.0f);
        EXPECT_EQ(r.bag.right, 688.0f);
        EXPECT_EQ(r.bag.top, 74.0f);
        EXPECT_EQ(r.bag.bottom, static_cast<float>(h) - 52.0f);
    }
    Windows win;
    win.bag.bag_open = true;
    win.bag.character_open = true;  // the combined view, showing its bag page
    EXPECT_TRUE(win.blocked(12.0f, 74.0f, 700, 1500));
    EXPECT_FALSE(win.blocked(11.0f, 74.0f, 700, 1500));
    win.bag.combined_shows_character = true;
    EXPECT_TRUE(win.blocked(11.0f, 74.0f, 700, 1500));
}

TEST(InputGate, TouchLayoutWindowsTakeTheWholeScreen) {
    Windows win;
    win.flag(GateEntry::touch_layout) = true;
    win.flag(GateEntry::friends) = true;
    EXPECT_TRUE(win.blocked(1.0f, 1.0f, 1280, 720));
}

TEST(InputGate, RankingUsesItsOwnersRectangle) {
    Windows win;
    win.ranking.open = true;
    EXPECT_FALSE(win.blocked(100.0f, 100.0f, 1280, 720));  // no layout supplied: no room
    win.ranking.window_rect = [](std::uint32_t, std::uint32_t) { return UiRect::from_xywh(100, 100, 200, 200); };
    EXPECT_TRUE(win.blocked(300.0f, 300.0f, 1280, 720));
    EXPECT_FALSE(win.blocked(301.0f, 300.0f, 1280, 720));
    EXPECT_FALSE(win.capturing(1280, 720));
}

TEST(InputGate, UnzoomScalesOnlyThePointerPositions) {
    FrameInput in;
    in.cursor = {1001, 3};
    in.frame_time = 0.25f;
    in.motion = {10.0f, -4.0f};
    in.touches[0] = {7, -3, 5, kTouchHeld, true};
    in.left = 18;
    in.keys[0x1E] = kKeyPressed;
    const FrameInput out = unzoom_frame_input(in, 1.25f);
    EXPECT_EQ(out.cursor, (std::array<std::int32_t, 2>{801, 2}));
    EXPECT_EQ(out.touches[0].x, -2);  // -2.4
    EXPECT_EQ(out.touches[0].y, 4);
    EXPECT_EQ(out.frame_time, 0.25f);
    EXPECT_EQ(out.motion, in.motion);
    EXPECT_EQ(out.left, 18);
    EXPECT_EQ(out.keys, in.keys);
    EXPECT_EQ(unzoom_frame_input(in, 2.0f).touches[0].x, -2);  // -1.5 rounds away from zero
    for (float f : {1.0f, 0.5f, -2.0f}) {
        const FrameInput same = unzoom_frame_input(in, f);
        EXPECT_EQ(same.cursor, in.cursor);
        EXPECT_EQ(same.touches, in.touches);
    }
}

}  // namespace
}  // namespace vanto::ui
