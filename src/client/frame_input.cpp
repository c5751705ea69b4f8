#include "client/frame_input.hpp"

namespace vanto::client {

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

void append_utf8(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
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

std::optional<std::uint8_t> map_key_code(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_ESCAPE: return 0x01;
        case SDL_SCANCODE_1: return 0x02;
        case SDL_SCANCODE_2: return 0x03;
        case SDL_SCANCODE_3: return 0x04;
        case SDL_SCANCODE_4: return 0x05;
        case SDL_SCANCODE_5: return 0x06;
        case SDL_SCANCODE_6: return 0x07;
        case SDL_SCANCODE_7: return 0x08;
        case SDL_SCANCODE_8: return 0x09;
        case SDL_SCANCODE_9: return 0x0A;
        case SDL_SCANCODE_0: return 0x0B;
        case SDL_SCANCODE_MINUS: return 0x0C;
        case SDL_SCANCODE_EQUALS: return 0x0D;
        case SDL_SCANCODE_BACKSPACE: return 0x0E;
        case SDL_SCANCODE_TAB: return 0x0F;
        case SDL_SCANCODE_Q: return 0x10;
        case SDL_SCANCODE_W: return 0x11;
        case SDL_SCANCODE_E: return 0x12;
        case SDL_SCANCODE_R: return 0x13;
        case SDL_SCANCODE_T: return 0x14;
        case SDL_SCANCODE_Y: return 0x15;
        case SDL_SCANCODE_U: return 0x16;
        case SDL_SCANCODE_I: return 0x17;
        case SDL_SCANCODE_O: return 0x18;
        case SDL_SCANCODE_P: return 0x19;
        case SDL_SCANCODE_LEFTBRACKET: return 0x1A;
        case SDL_SCANCODE_RIGHTBRACKET: return 0x1B;
        case SDL_SCANCODE_RETURN: return 0x1C;
        case SDL_SCANCODE_LCTRL: return 0x1D;
        case SDL_SCANCODE_A: return 0x1E;
        case SDL_SCANCODE_S: return 0x1F;
        case SDL_SCANCODE_D: return 0x20;
        case SDL_SCANCODE_F: return 0x21;
        case SDL_SCANCODE_G: return 0x22;
        case SDL_SCANCODE_H: return 0x23;
        case SDL_SCANCODE_J: return 0x24;
        case SDL_SCANCODE_K: return 0x25;
        case SDL_SCANCODE_L: return 0x26;
        case SDL_SCANCODE_SEMICOLON: return 0x27;
        case SDL_SCANCODE_APOSTROPHE: return 0x28;
        case SDL_SCANCODE_GRAVE: return 0x29;
        case SDL_SCANCODE_LSHIFT: return 0x2A;
        // The key beside Enter: backslash on US boards, '#' on ISO boards; one
        // physical key with one scan code.
        case SDL_SCANCODE_BACKSLASH: return 0x2B;
        case SDL_SCANCODE_NONUSHASH: return 0x2B;
        case SDL_SCANCODE_Z: return 0x2C;
        case SDL_SCANCODE_X: return 0x2D;
        case SDL_SCANCODE_C: return 0x2E;
        case SDL_SCANCODE_V: return 0x2F;
        case SDL_SCANCODE_B: return 0x30;
        case SDL_SCANCODE_N: return 0x31;
        case SDL_SCANCODE_M: return 0x32;
        case SDL_SCANCODE_COMMA: return 0x33;
        case SDL_SCANCODE_PERIOD: return 0x34;
        case SDL_SCANCODE_SLASH: return 0x35;
        case SDL_SCANCODE_RSHIFT: return 0x36;
        case SDL_SCANCODE_KP_MULTIPLY: return 0x37;
        case SDL_SCANCODE_LALT: return 0x38;
        case SDL_SCANCODE_SPACE: return 0x39;
        case SDL_SCANCODE_CAPSLOCK: return 0x3A;
        case SDL_SCANCODE_F1: return 0x3B;
        case SDL_SCANCODE_F2: return 0x3C;
        case SDL_SCANCODE_F3: return 0x3D;
        case SDL_SCANCODE_F4: return 0x3E;
        case SDL_SCANCODE_F5: return 0x3F;
        case SDL_SCANCODE_F6: return 0x40;
        case SDL_SCANCODE_F7: return 0x41;
        case SDL_SCANCODE_F8: return 0x42;
        case SDL_SCANCODE_F9: return 0x43;
        case SDL_SCANCODE_F10: return 0x44;
        case SDL_SCANCODE_NUMLOCKCLEAR: return 0x45;
        case SDL_SCANCODE_SCROLLLOCK: return 0x46;
        case SDL_SCANCODE_KP_7: return 0x47;
        case SDL_SCANCODE_KP_8: return 0x48;
        case SDL_SCANCODE_KP_9: return 0x49;
        case SDL_SCANCODE_KP_MINUS: return 0x4A;
        case SDL_SCANCODE_KP_4: return 0x4B;
        case SDL_SCANCODE_KP_5: return 0x4C;
        case SDL_SCANCODE_KP_6: return 0x4D;
        case SDL_SCANCODE_KP_PLUS: return 0x4E;
        case SDL_SCANCODE_KP_1: return 0x4F;
        case SDL_SCANCODE_KP_2: return 0x50;
        case SDL_SCANCODE_KP_3: return 0x51;
        case SDL_SCANCODE_KP_0: return 0x52;
        case SDL_SCANCODE_KP_PERIOD: return 0x53;
        case SDL_SCANCODE_F11: return 0x57;
        case SDL_SCANCODE_F12: return 0x58;
        case SDL_SCANCODE_KP_ENTER: return 0x9C;
        case SDL_SCANCODE_RCTRL: return 0x9D;
        case SDL_SCANCODE_KP_DIVIDE: return 0xB5;
        case SDL_SCANCODE_RALT: return 0xB8;
        case SDL_SCANCODE_HOME: return 0xC7;
        case SDL_SCANCODE_UP: return 0xC8;
        case SDL_SCANCODE_PAGEUP: return 0xC9;
        case SDL_SCANCODE_LEFT: return 0xCB;
        case SDL_SCANCODE_RIGHT: return 0xCD;
        case SDL_SCANCODE_END: return 0xCF;
        case SDL_SCANCODE_DOWN: return 0xD0;
        case SDL_SCANCODE_PAGEDOWN: return 0xD1;
        case SDL_SCANCODE_INSERT: return 0xD2;
        case SDL_SCANCODE_DELETE: return 0xD3;
        default: return std::nullopt;
    }
}

void commit_touch_chat_text(TouchChatState state) {
    if (!state.chat_input_open || !state.chat_typing || !state.touch_layout) return;
    std::string text;
    for (char32_t c : state.editing_chars) frame_input_detail::append_utf8(text, c);
    state.chat_input_text = std::move(text);
    state.chat_typing = false;
    state.editing_active = false;
    state.composition_length = 0;
}

}  // namespace vanto::client
