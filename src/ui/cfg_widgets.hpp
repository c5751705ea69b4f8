#pragma once
// Immediate widgets drawn each frame from images of the interface
// configuration: framed line boxes, the closed and the open combo box with its
// scroll bar, three-piece text buttons, an image toggle, a themed button that
// needs no images, a gauge box and a progress bar. They keep no state: hover,
// open and scroll state belong to the calling window, which handles the clicks.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "ui/cfg.hpp"
#include "ui/draw_list.hpp"

namespace vanto::ui {

class FontCell;

inline constexpr std::uint32_t kWidgetTextColour = 0xFFFFFFFF;
inline constexpr std::uint32_t kComboHoverColour = 0xFF696969;
inline constexpr std::uint32_t kGaugeFill = 0xFF30363A;
inline constexpr std::uint32_t kGaugeBorder = 0xFF858788;
inline constexpr std::uint32_t kGaugeTextColour = 0xFFF1F1ED;
inline constexpr std::uint32_t kProgressBackColour = 0xFF202020;
inline constexpr std::uint32_t kProgressFillColour = 0xFF3E983D;

// 9 x s rounded to whole points (negative gives 0).
std::uint32_t widget_text_size(float s);

// Draws config image `id` at `dest`; false when the id is missing or has no texture.
bool draw_cfg_image(UiDrawList& list, const UiConfig& config, std::string_view id, const UiRect& dest);

void draw_line_box(UiDrawList& list, const UiConfig& config, std::string_view style, const UiRect& rect, float t,
                   bool draw_top);

void draw_combo_box(UiDrawList& list, const UiConfig& config, FontCell& fonts, const UiRect& rect, float s,
                    std::size_t style, std::string_view text, bool highlighted);

// The geometry of the open list, shared by drawing and the caller's clicks.
struct ComboListGeometry {
    float item_left = 0.0f, item_width = 0.0f, row_height = 0.0f;
    bool scroll_bar = false;
    UiRect bar;
    float track = 0.0f;      // T
    float thumb = 0.0f;      // L
    float thumb_top = 0.0f;  // y0, kept on the track
};
ComboListGeometry combo_list_geometry(const UiRect& rect, float s, std::size_t items, std::size_t first,
                                      std::size_t rows);
// Row i of the open list spans [top, bottom): the border belongs to the lower row.
UiRect combo_list_row(const UiRect& rect, float s, const ComboListGeometry& g, std::size_t i);

void draw_combo_list(UiDrawList& list, const UiConfig& config, FontCell& fonts, const UiRect& rect, float s,
                     std::size_t style, std::span<const std::string> items, std::size_t first, std::size_t rows,
                     float px, float py);

void draw_cfg_text_button(UiDrawList& list, const UiConfig& config, FontCell& fonts, const UiRect& rect, float s,
                          std::size_t style, std::string_view caption, bool highlighted);

void draw_themed_button(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, const UiRect& rect,
                        std::string_view label, bool selected);

void draw_cfg_image_button(UiDrawList& list, const UiConfig& config, FontCell& fonts, std::uint32_t point_size,
                           const UiRect& rect, std::string_view id, bool flipped);

void draw_pet_gauge(UiDrawList& list, FontCell& fonts, const UiRect& rect, std::string_view caption);

void draw_progress_bar_cfg(UiDrawList& list, const UiConfig& config, const UiRect& rect, std::int32_t value);

}  // namespace vanto::ui
