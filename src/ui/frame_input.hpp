#pragma once
// Window events arrive at any time; the game and the interface read input once
// per frame. RawInput gathers the events between frames and build_frame_input
// turns it into one frame's FrameInput. Keys are DirectInput scan codes
// everywhere, because the game's key bindings and interface code are written
// against them.
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/key_codes.hpp"

namespace vanto::ui {

inline constexpr std::size_t kKeyCount = 256;
inline constexpr std::size_t kTouchSlotCount = 8;
inline constexpr std::size_t kMouseButtonCount = 3;  // 0 left, 1 right, 2 middle

// Double clicks: the second click must come within this many seconds.
inline constexpr double kDoubleClickSeconds = 0.5;

// The wheel comes in 120ths of a notch, as the window reports it: a notch of a
// classic wheel is 120, finer wheels and touchpads give parts of one. Every
// list that scrolls by the wheel counts in notches.
inline constexpr std::int32_t kWheelNotch = 120;
// This frame's wheel in notches, up positive.
inline constexpr float wheel_notches(std::int32_t wheel) { return static_cast<float>(wheel) / kWheelNotch; }

// Key state values.
inline constexpr std::uint8_t kKeyUp = 1;
inline constexpr std::uint8_t kKeyPressed = 2;
inline constexpr std::uint8_t kKeyHeld = 4;
inline constexpr std::uint8_t kKeyReleased = 16;
inline constexpr std::uint8_t kKeyTapped = kKeyPressed | kKeyReleased;  // 18

// Button state bits (kButtonUp stands alone).
inline constexpr std::uint8_t kButtonUp = 1;
inline constexpr std::uint8_t kButtonPressed = 2;
inline constexpr std::uint8_t kButtonHeld = 4;
inline constexpr std::uint8_t kButtonMoved = 8;      // with kButtonHeld
inline constexpr std::uint8_t kButtonReleased = 16;
inline constexpr std::uint8_t kButtonDouble = 32;    // with kButtonReleased

// Bits of RawInput::events.
inline constexpr std::uint8_t kButtonEventPress = 1;
inline constexpr std::uint8_t kButtonEventRelease = 2;

// Touch slot states.
inline constexpr std::uint8_t kTouchPressed = 2;
inline constexpr std::uint8_t kTouchHeld = 4;
inline constexpr std::uint8_t kTouchReleased = 16;

struct TouchSlot {
    std::uint64_t id = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint8_t state = 0;
    bool active = false;

    bool operator==(const TouchSlot&) const = default;
};

struct RawInput {
    std::array<bool, kKeyCount> held{};
    std::array<bool, kKeyCount> previous{};
    std::array<bool, kKeyCount> pressed_edge{};
    std::array<TouchSlot, kTouchSlotCount> touches{};
    std::array<float, 2> motion{0.0f, 0.0f};
    std::array<std::int32_t, 2> cursor{-1, -1};
    std::array<std::int32_t, 2> previous_cursor{-1, -1};
    // Seconds of total_time; far in the past so the first click is never a double.
    std::array<double, kMouseButtonCount> last_click{-10.0, -10.0, -10.0};
    double total_time = 0.0;
    std::int32_t wheel = 0;
    std::array<bool, kMouseButtonCount> down{};
    std::array<bool, kMouseButtonCount> previous_down{};
    std::array<bool, kMouseButtonCount> double_latch{};
    bool caps_toggle = false;
    std::array<std::uint8_t, kMouseButtonCount> events{};
};

struct FrameInput {
    std::array<std::uint8_t, kKeyCount> keys{};
    std::array<float, 2> motion{0.0f, 0.0f};
    std::array<TouchSlot, kTouchSlotCount> touches{};
    std::array<std::int32_t, 2> cursor{-1, -1};
    std::int32_t wheel = 0;
    float frame_time = 0.0f;
    std::uint8_t left = kButtonUp;
    std::uint8_t middle = kButtonUp;
    std::uint8_t right = kButtonUp;
    bool caps_toggle = false;
};

// "Pressed this frame": the key went down since the last frame, whether it is
// still down or came up again before the frame (a tap).
inline bool key_pressed(std::uint8_t state) { return (state & kKeyPressed) != 0; }
inline bool key_pressed(const FrameInput& in, std::size_t code) { return key_pressed(in.keys[code]); }
// "Held": down this frame, newly pressed or still held from an earlier frame.
inline bool key_held(std::uint8_t state) { return (state & (kKeyPressed | kKeyHeld)) != 0; }
inline bool key_held(const FrameInput& in, std::size_t code) { return key_held(in.keys[code]); }
// "Released this frame": the key came up since the last frame (a tap counts too).
inline bool key_released(std::uint8_t state) { return (state & kKeyReleased) != 0; }
inline bool key_released(const FrameInput& in, std::size_t code) { return key_released(in.keys[code]); }
// Either Enter key (the main one or the keypad's) pressed this frame.
inline bool enter_pressed(const FrameInput& in) {
    return key_pressed(in, platform::kKeyReturn) || key_pressed(in, platform::kKeyPadEnter);
}

// One mouse button's state this frame (FrameInput::left, middle, right).
inline bool button_pressed(std::uint8_t state) { return (state & kButtonPressed) != 0; }
inline bool button_held(std::uint8_t state) { return (state & kButtonHeld) != 0; }
// Down this frame: newly pressed or held from an earlier frame.
inline bool button_down(std::uint8_t state) { return (state & (kButtonPressed | kButtonHeld)) != 0; }
inline bool button_released(std::uint8_t state) { return (state & kButtonReleased) != 0; }

// Turns the input gathered since the last frame into this frame's record and
// readies `raw` for the next frame. `frame_time` is already clamped.
FrameInput build_frame_input(RawInput& raw, float frame_time);

}  // namespace vanto::ui
