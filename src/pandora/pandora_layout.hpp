#pragma once
// Zavidid's Box's layout: one base design of 728 x 500 units scaled to the
// screen (a pointer and a touch variant), and the two hit tests on it. The
// drawing, the input step and the world-input gate all lay the window out
// with the same function every frame.
#include <array>
#include <cstdint>

#include "pandora/pandora_state.hpp"
#include "ui/draw_list.hpp"

namespace vanto::pandora {

inline constexpr float kBaseWidth = 728.0f;
inline constexpr float kBaseHeight = 500.0f;
// The last units of the list's width are its scroll bar, which hits no row.
inline constexpr float kScrollStrip = 10.0f;

struct PandoraLayout {
    std::array<ui::UiRect, kMaxResults> result_cells{};
    ui::UiRect gold_balance, premium_balance, gold_option, premium_option;
    ui::UiRect window, title_bar, close_button, results_header, box_label, box_panel, box_image;
    ui::UiRect open_button, clear_button, list_header, list_area;
    float scale = 1.0f;
    std::uint32_t font_size = 9;
    float row_height = 40.0f;
    float x = 0.0f, y = 0.0f;  // the window's origin
};

PandoraLayout pandora_window_layout(std::uint32_t width, std::uint32_t height, bool touch);

// A result cell's Buy and remove buttons.
ui::UiRect pandora_buy_rect(const ui::UiRect& cell, float scale);
ui::UiRect pandora_remove_rect(const ui::UiRect& cell, float scale);
// Row i of the list of possible items at the scroll (its height the row's less 3 pixels).
ui::UiRect pandora_row_rect(const PandoraLayout& l, std::size_t row, float scroll);
// How far the list scrolls: the rows' height past the list's, at least 0.
float pandora_max_scroll(const PandoraLayout& l, std::size_t rows);
// Inclusive on every edge; a rectangle without width takes nothing.
bool pandora_rect_takes(const ui::UiRect& r, float x, float y);

// The control under a point (kind 9 everywhere while the sequence runs).
PandoraHit pandora_hit_test(const PandoraState& s, bool touch, std::uint32_t width, std::uint32_t height, float x,
                            float y);
// Whether the window takes a point from the world: all of the screen on the
// touch layout or while the sequence runs, else the window's rectangle.
bool pandora_window_contains(const PandoraState& s, bool touch, float x, float y, std::uint32_t width,
                             std::uint32_t height);

}  // namespace vanto::pandora
