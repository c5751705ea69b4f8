#include "ui/frame_input.hpp"

#include <gtest/gtest.h>

namespace vanto::ui {
namespace frame_input_test {

constexpr float kDt = 0.1f;

// What the window-event side does for a button press and release.
void press(RawInput& raw, std::size_t b) {
    raw.down[b] = true;
    raw.events[b] |= kButtonEventPress;
}
void release(RawInput& raw, std::size_t b) {
    raw.down[b] = false;
    raw.events[b] |= kButtonEventRelease;
}

TEST(FrameInput, KeyTappedBetweenFramesReads18Then1) {
    RawInput raw;
    const std::uint8_t k = 0x1E;
    raw.held[k] = true;
    raw.pressed_edge[k] = true;
    raw.held[k] = false;  // released before the frame
    EXPECT_EQ(build_frame_input(raw, kDt).keys[k], 18);
    EXPECT_EQ(build_frame_input(raw, kDt).keys[k], 1);
}

TEST(FrameInput, KeyLifecycle) {
    RawInput raw;
    const std::uint8_t k = 0x39;
    EXPECT_EQ(build_frame_input(raw, kDt).keys[k], kKeyUp);
    raw.held[k] = true;
    raw.pressed_edge[k] = true;
    EXPECT_EQ(build_frame_input(raw, kDt).keys[k], kKeyPressed);
    EXPECT_EQ(build_frame_input(raw, kDt).keys[k], kKeyHeld);
    // Released and pressed again between two frames: a fresh press.
    raw.pressed_edge[k] = true;
    EXPECT_EQ(build_frame_input(raw, kDt).keys[k], kKeyPressed);
    raw.held[k] = false;
    EXPECT_EQ(build_frame_input(raw, kDt).keys[k], kKeyReleased);
    EXPECT_EQ(build_frame_input(raw, kDt).keys[k], kKeyUp);
}

TEST(FrameInput, ButtonClickedBetweenFramesReads18Or50) {
    RawInput raw;
    press(raw, 0);
    release(raw, 0);
    EXPECT_EQ(build_frame_input(raw, kDt).left, 18);
    press(raw, 0);
    release(raw, 0);
    EXPECT_EQ(build_frame_input(raw, kDt).left, 50);
    EXPECT_EQ(build_frame_input(raw, kDt).left, kButtonUp);
}

TEST(FrameInput, DoubleClicksDoNotChain) {
    RawInput raw;
    build_frame_input(raw, 1.0f);
    // Click 1: press in one frame, release in the next.
    press(raw, 0);
    EXPECT_EQ(build_frame_input(raw, 0.05f).left, kButtonPressed);
    release(raw, 0);
    EXPECT_EQ(build_frame_input(raw, 0.05f).left, kButtonReleased);
    // Click 2, released 0.4 s after the first release.
    press(raw, 0);
    EXPECT_EQ(build_frame_input(raw, 0.2f).left, kButtonPressed);
    release(raw, 0);
    EXPECT_EQ(build_frame_input(raw, 0.2f).left, 48);
    // Click 3, 0.3 s later: a plain click again.
    press(raw, 0);
    EXPECT_EQ(build_frame_input(raw, 0.15f).left, kButtonPressed);
    release(raw, 0);
    EXPECT_EQ(build_frame_input(raw, 0.15f).left, kButtonReleased);
}

TEST(FrameInput, ClicksFurtherApartThanHalfASecondAreSingle) {
    RawInput raw;
    press(raw, 1);
    release(raw, 1);
    EXPECT_EQ(build_frame_input(raw, kDt).right, 18);
    build_frame_input(raw, 0.5f);
    press(raw, 1);
    release(raw, 1);
    EXPECT_EQ(build_frame_input(raw, kDt).right, 18);
}

TEST(FrameInput, FirstClickIsNeverADoubleClick) {
    RawInput raw;  // last-click times start far in the past
    press(raw, 2);
    release(raw, 2);
    EXPECT_EQ(build_frame_input(raw, 0.0f).middle, 18);
}

TEST(FrameInput, HeldButtonReads12WhileMovingAnd4StandingStill) {
    RawInput raw;
    raw.cursor = {10, 10};
    press(raw, 0);
    EXPECT_EQ(build_frame_input(raw, kDt).left, kButtonPressed);
    raw.cursor = {12, 10};
    EXPECT_EQ(build_frame_input(raw, kDt).left, 12);
    EXPECT_EQ(build_frame_input(raw, kDt).left, 4);
}

TEST(FrameInput, ButtonsKeepTheirOwnSlots) {
    RawInput raw;
    press(raw, 1);  // right
    const auto in = build_frame_input(raw, kDt);
    EXPECT_EQ(in.left, kButtonUp);
    EXPECT_EQ(in.right, kButtonPressed);
    EXPECT_EQ(in.middle, kButtonUp);
}

TEST(FrameInput, TouchEndsAfterOneReleasedFrame) {
    RawInput raw;
    raw.touches[3] = TouchSlot{77, 100, 200, kTouchPressed, true};
    auto in = build_frame_input(raw, kDt);
    EXPECT_EQ(in.touches[3].state, kTouchPressed);
    EXPECT_EQ(raw.touches[3].state, kTouchHeld);
    raw.touches[3].state = kTouchReleased;
    in = build_frame_input(raw, kDt);
    EXPECT_EQ(in.touches[3].state, kTouchReleased);
    EXPECT_EQ(in.touches[3].id, 77u);
    EXPECT_EQ(raw.touches[3], TouchSlot{});
    EXPECT_EQ(build_frame_input(raw, kDt).touches[3], TouchSlot{});
}

TEST(FrameInput, PerFrameSumsAreHandedOverOnce) {
    RawInput raw;
    raw.motion = {3.5f, -2.0f};
    raw.wheel = 240;
    raw.caps_toggle = true;
    raw.cursor = {5, 6};
    auto in = build_frame_input(raw, 0.25f);
    EXPECT_EQ(in.motion[0], 3.5f);
    EXPECT_EQ(in.motion[1], -2.0f);
    EXPECT_EQ(in.wheel, 240);
    EXPECT_TRUE(in.caps_toggle);
    EXPECT_EQ(in.cursor[0], 5);
    EXPECT_EQ(in.frame_time, 0.25f);
    in = build_frame_input(raw, 0.25f);
    EXPECT_EQ(in.motion[0], 0.0f);
    EXPECT_EQ(in.wheel, 0);
    EXPECT_TRUE(in.caps_toggle);
    EXPECT_DOUBLE_EQ(raw.total_time, 0.5);
}

}  // namespace frame_input_test
}  // namespace vanto::ui
