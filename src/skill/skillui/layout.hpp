#pragma once
// The skill window's rectangles, which its drawing and its input both read so
// what is drawn and what is hit agree. Only the screen size and whether the
// slot-editing strip is open change them.
#include <array>
#include <cstdint>

#include "ui/draw_list.hpp"

namespace vanto::skill {

struct SkillWindowLayout {
    ui::UiRect list;
    ui::UiRect info;
    std::array<ui::UiRect, 4> tabs{};
    ui::UiRect close;
    ui::UiRect learn_bar;
    ui::UiRect assign, remove;
    ui::UiRect page_up, page_down;
    std::array<ui::UiRect, 10> slots{};
    std::array<ui::UiRect, 4> pages{};
    ui::UiRect remove_toggle, done;
    std::uint64_t visible_rows = 1;
    float row_height = 0.0f;
    float width = 0.0f, height = 0.0f, scale = 1.0f;
    bool narrow = false;  // width below 760: list and panel stacked
};

SkillWindowLayout skill_window_layout(std::uint32_t width, std::uint32_t height, bool editing);

}  // namespace vanto::skill
