#pragma once
// Screen-size window layouts: each in-game window asks for its rectangles every
// frame, and the input gate repeats the call to know whether a click is the
// window's. Every member is a pure function of the screen size and a flag or
// two; nothing is cached.
#include <array>
#include <cstdint>

#include "ui/draw_list.hpp"

namespace vanto::ui {

// Minimum and maximum where a not-a-number operand yields the other one.
float layout_min(float a, float b);
float layout_max(float a, float b);
float layout_clamp(float v, float lo, float hi);

struct ModalDialogLayout {
    UiRect dialog, message, input, left_button, right_button;
    float scale = 1.0f;
};
// A small modal dialog with a message, one input line and two buttons.
ModalDialogLayout compute_modal_dialog_rect(std::uint32_t w, std::uint32_t h, bool touch, float base_width,
                                            float base_height, bool anchor_top);

// The codex window.
struct TwoPaneLayout {
    std::array<UiRect, 2> tabs{};
    UiRect window, title, close, type_selector, list_header, list, detail;
    float scale = 1.0f;
    float text_size = 9.0f;
    float row_height = 0.0f;
    float row_gap = 0.0f;
    bool touch = false;
    bool narrow = false;
};
TwoPaneLayout compute_two_pane_layout(std::uint32_t w, std::uint32_t h, bool touch);

// Style-card windows (hair style 0, hair colour 1, face style 2, gender 3).
inline constexpr float kStyleCardMinPreview = 140.0f;
struct WindowColumnsLayout {
    UiRect window, close, content, option_row_1, option_row_2;
    std::array<UiRect, 3> value_rows{};
    UiRect first_button, second_button;
    bool preview_shown = false;
    UiRect preview;
    std::array<UiRect, 20> cells{};
    float text_size = 11.0f;
};
WindowColumnsLayout layout_window_columns(std::uint32_t w, std::uint32_t h, bool touch, int card_kind,
                                          bool preview_shown);

// Rename-card and school-change-card window.
struct DialogLayout {
    UiRect window, title, close;
    std::array<UiRect, 3> cards{};
    UiRect text_area, left_button, right_button;
    std::uint32_t text_size = 0;
};
DialogLayout compute_dialog_layout(std::uint32_t w, std::uint32_t h, bool touch);

// The item mall's bank page.
inline constexpr float kBankMinCell = 26.0f;
struct ListPanelLayout {
    UiRect close, page_switch;
    std::array<UiRect, 5> tabs{};
    UiRect grid, visible_grid, side_panel, side_button;
    float cell = 0.0f;
};
ListPanelLayout compute_list_panel_layout(std::uint32_t w, std::uint32_t h, bool touch);

// The item mall's shop page.
inline constexpr float kMallColumnPitch = 238.0f;
struct SplitPanelLayout {
    UiRect close, page_switch, categories, grid;
    int columns = 1;
    UiRect previous_page, next_page, detail, buy;
    float width = 0.0f, height = 0.0f;
    float card_height = 76.0f;
    bool wide = false;
};
SplitPanelLayout compute_split_panel_layout(std::uint32_t w, std::uint32_t h);

}  // namespace vanto::ui
