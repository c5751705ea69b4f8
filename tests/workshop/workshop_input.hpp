#pragma once
// The frame input the workshop's controller tests hand it: a key pressed and
// released within the frame, and a left click released on a rectangle's centre.
#include <cstdint>

#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"

namespace vanto::workshop::test_input {

inline ui::FrameInput key(std::uint8_t code) {
    ui::FrameInput in;
    in.keys[code] = ui::kKeyPressed | ui::kKeyReleased;
    return in;
}

inline ui::FrameInput click_at(const ui::UiRect& r) {
    ui::FrameInput in;
    in.cursor = {static_cast<std::int32_t>(r.left + r.width / 2), static_cast<std::int32_t>(r.top + r.height / 2)};
    in.left = ui::kButtonReleased;
    return in;
}

}  // namespace vanto::workshop::test_input
