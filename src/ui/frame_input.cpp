#include "ui/frame_input.hpp"

namespace vanto::ui {

namespace frame_input_detail {

std::uint8_t button_state(RawInput& raw, std::size_t b, std::uint8_t held_value) {
    const bool d = raw.down[b];
    const bool p = raw.previous_down[b];
    const std::uint8_t e = raw.events[b];
    std::uint8_t s = 0;
    bool click = false;
    if (d) {
        s = p ? held_value : kButtonPressed;
        // A press and release and a new press all within one frame.
        click = (e & kButtonEventRelease) != 0 && s == kButtonPressed;
    } else if (p) {
        s = 0;
        click = true;
    } else {
        s = (e & kButtonEventPress) != 0 ? kButtonPressed : 0;
        click = (e & kButtonEventRelease) != 0 && s == kButtonPressed;
    }
    if (click) {
        // Double clicks do not chain: the click after a double is a plain one.
        const bool dbl = raw.total_time - raw.last_click[b] < kDoubleClickSeconds && !raw.double_latch[b];
        raw.double_latch[b] = dbl;
        raw.last_click[b] = raw.total_time;
        s = static_cast<std::uint8_t>(s | kButtonReleased | (dbl ? kButtonDouble : 0));
    }
    raw.previous_down[b] = d;
    raw.events[b] = 0;
    return s < kButtonPressed ? kButtonUp : s;
}

}  // namespace frame_input_detail

FrameInput build_frame_input(RawInput& raw, float frame_time) {
    FrameInput in;
    in.frame_time = frame_time;
    raw.total_time += frame_time;

    const bool moved = raw.cursor != raw.previous_cursor;
    const std::uint8_t held_value = moved ? kButtonHeld | kButtonMoved : kButtonHeld;
    in.left = frame_input_detail::button_state(raw, 0, held_value);
    in.right = frame_input_detail::button_state(raw, 1, held_value);
    in.middle = frame_input_detail::button_state(raw, 2, held_value);

    for (std::size_t k = 0; k < kKeyCount; ++k) {
        std::uint8_t v;
        if (raw.held[k]) {
            if (raw.previous[k]) {
                // Released and pressed again between two frames.
                v = raw.pressed_edge[k] ? kKeyPressed : kKeyHeld;
            } else {
                v = kKeyPressed;
            }
        } else if (raw.pressed_edge[k]) {
            v = kKeyTapped;
        } else {
            v = raw.previous[k] ? kKeyReleased : kKeyUp;
        }
        in.keys[k] = v;
        raw.previous[k] = raw.held[k];
        raw.pressed_edge[k] = false;
    }

    in.motion = raw.motion;
    raw.motion = {0.0f, 0.0f};
    in.touches = raw.touches;
    for (auto& t : raw.touches) {
        if ((t.state & kTouchReleased) != 0) {
            t = TouchSlot{};
        } else if (t.active) {
            t.state = kTouchHeld;
        }
    }

    in.wheel = raw.wheel;
    raw.wheel = 0;
    in.caps_toggle = raw.caps_toggle;
    in.cursor = raw.cursor;
    raw.previous_cursor = raw.cursor;
    return in;
}

}  // namespace vanto::ui
