#include "ui/cfg_widgets.hpp"

#include "ui/draw_format.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "ui/font.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::ui {

namespace {

UiRect lrtb(float l, float r, float t, float b) { return {l, r, t, b, r - l, b - t}; }

void push_text(UiDrawList& list, std::string_view text, std::size_t style, float x, float y, std::uint32_t colour) {
    list.emplace_back(TextCmd{DrawString(text), style, x, y, colour});
}

bool usable_image(const ControlCfg* c) {
    return c != nullptr && !c->texture.empty() && c->texture_width > 0.0f && c->texture_height > 0.0f;
}

}  // namespace

std::uint32_t widget_text_size(float s) {
    const float v = std::round(9.0f * s);
    return v > 0.0f ? static_cast<std::uint32_t>(v) : 0u;
}

bool draw_cfg_image(UiDrawList& list, const UiConfig& config, std::string_view id, const UiRect& dest) {
    const ControlCfg* c = find_ui_control(config, id);
    if (c == nullptr || c->texture.empty()) return false;
    push_sprite_quad(list, c->texture, dest, c->texture_rect, 0xFFFFFFFF);
    return true;
}

void draw_line_box(UiDrawList& list, const UiConfig& config, std::string_view style, const UiRect& rect, float t,
                   bool draw_top) {
    const float l = rect.left, r = rect.right, t0 = rect.top, b = rect.bottom, w = rect.width, h = rect.height;
    const auto part = [&](std::string_view name, const UiRect& dest) {
        // Formatted in place: a frame's line boxes make no heap call.
        draw_cfg_image(list, config, format_draw_string("BASIC_LINE_BOX_{}_{}", name, style).view(), dest);
    };
    part("BODY", rect);
    part("LEFT", {l, l + t, t0, t0 + h, t, h});
    part("RIGHT", {r - t, r, t0, t0 + h, t, h});
    if (draw_top) part("TOP", {l + t, l + t + (w - 2 * t), t0, t0 + t, w - 2 * t, t});
    part("BOTTOM", {l + t, l + t + (w - 2 * t), b - t, b, w - 2 * t, t});
}

void draw_combo_box(UiDrawList& list, const UiConfig& config, FontCell& fonts, const UiRect& rect, float s,
                    std::size_t style, std::string_view text, bool highlighted) {
    const float l = rect.left, r = rect.right, t0 = rect.top, b = rect.bottom, w = rect.width;
    draw_line_box(list, config, "COMBO", lrtb(l, l + (w - 8 * s), t0, b), s, true);
    draw_line_box(list, config, "BUTTON", lrtb(r - 9 * s, r, t0, b), s, true);
    draw_cfg_image(list, config,
                   highlighted ? "BASIC_COMBOBOX_BUTTON_DOWN_IMAGE_F" : "BASIC_COMBOBOX_BUTTON_DOWN_IMAGE",
                   lrtb(r - 8 * s, r - s, t0, b));
    push_text(list, ellipsize_text(fonts, widget_text_size(s), text, w - 12 * s), style, l + 3 * s, t0 + 3 * s,
              kWidgetTextColour);
}

ComboListGeometry combo_list_geometry(const UiRect& rect, float s, std::size_t n, std::size_t f, std::size_t k) {
    ComboListGeometry g;
    g.scroll_bar = n > k;
    g.item_left = rect.left + 2 * s;
    g.item_width = rect.width - (g.scroll_bar ? 12 * s : 4 * s);
    g.row_height = 13 * s;
    if (!g.scroll_bar) return g;
    g.bar = lrtb(rect.right - 9 * s, rect.right, rect.top, rect.bottom);
    g.track = rect.height - 38 * s;
    g.thumb = std::max(static_cast<float>(k) * g.track / static_cast<float>(n), 20 * s);
    const float frac = static_cast<float>(static_cast<double>(f) / static_cast<double>(n - k));
    // Kept on its track: a first item past the last page leaves the thumb at the end.
    const float travel = std::max(g.track - g.thumb, 0.0f);
    g.thumb_top = rect.top + 19 * s + std::clamp(frac, 0.0f, 1.0f) * travel;
    return g;
}

UiRect combo_list_row(const UiRect& rect, float s, const ComboListGeometry& g, std::size_t i) {
    const float top = rect.top + s + g.row_height * static_cast<float>(i);
    return lrtb(g.item_left, g.item_left + g.item_width, top, top + g.row_height);
}

void draw_combo_list(UiDrawList& list, const UiConfig& config, FontCell& fonts, const UiRect& rect, float s,
                     std::size_t style, std::span<const std::string> items, std::size_t first, std::size_t rows,
                     float px, float py) {
    const std::size_t n = items.size();
    draw_line_box(list, config, "COMBO", rect, s, false);
    const ComboListGeometry g = combo_list_geometry(rect, s, n, first, rows);
    if (rows > 0 && first < n) {
        const std::uint32_t size = widget_text_size(s);
        for (std::size_t i = 0; i < rows && first + i < n; ++i) {
            const UiRect row = combo_list_row(rect, s, g, i);
            // Half-open rows: a pointer on a shared border lights only the lower row.
            if (px >= row.left && px <= row.right && py >= row.top && py < row.bottom)
                push_quad_command(list, row, kComboHoverColour);
            push_text(list, ellipsize_text(fonts, size, items[first + i], g.item_width - 2 * s), style,
                      rect.left + 3 * s, row.top + s, kWidgetTextColour);
        }
    }
    if (!g.scroll_bar) return;
    const UiRect& bar = g.bar;
    draw_line_box(list, config, "COMBO", bar, s, true);
    draw_cfg_image(list, config, "BASIC_SCROLLBAR_BUTTONUP", lrtb(bar.left, bar.right, bar.top, bar.top + 19 * s));
    draw_cfg_image(list, config, "BASIC_SCROLLBAR_BUTTONDN",
                   lrtb(bar.left, bar.right, bar.bottom - 19 * s, bar.bottom));
    const float y0 = g.thumb_top, L = g.thumb;
    draw_cfg_image(list, config, "BASIC_SCROLLBAR_THUMB_UP", UiRect::from_xywh(bar.left, y0, 9 * s, 9 * s));
    draw_cfg_image(list, config, "BASIC_SCROLLBAR_THUMB_BODY",
                   UiRect::from_xywh(bar.left, y0 + 9 * s, 9 * s, std::max(L - 18 * s, 0.0f)));
    draw_cfg_image(list, config, "BASIC_SCROLLBAR_THUMB_DN", UiRect::from_xywh(bar.left, y0 + L - 9 * s, 9 * s, 9 * s));
}

void draw_cfg_text_button(UiDrawList& list, const UiConfig& config, FontCell& fonts, const UiRect& rect, float s,
                          std::size_t style, std::string_view caption, bool highlighted) {
    const float l = rect.left, r = rect.right, t0 = rect.top, b = rect.bottom, w = rect.width;
    // Named whole rather than formatted: the pieces are drawn every frame.
    const bool f = highlighted;
    draw_cfg_image(list, config, f ? "BASIC_TEXT_BUTTON_IMAGE_LEFT_F14" : "BASIC_TEXT_BUTTON_IMAGE_LEFT14",
                   lrtb(l, l + 5 * s, t0, b));
    draw_cfg_image(list, config, f ? "BASIC_TEXT_BUTTON_IMAGE_CENTER_F14" : "BASIC_TEXT_BUTTON_IMAGE_CENTER14",
                   lrtb(l + 5 * s, l + 5 * s + (w - 10 * s), t0, b));
    draw_cfg_image(list, config, f ? "BASIC_TEXT_BUTTON_IMAGE_RIGHT_F14" : "BASIC_TEXT_BUTTON_IMAGE_RIGHT14",
                   lrtb(r - 5 * s, r, t0, b));
    DrawString shown = ellipsize_text(fonts, widget_text_size(s), caption, w - 10 * s);
    float p;
    {
        auto held = fonts.hold();
        p = static_cast<float>(measure_ui_text(*held, style, shown).width);
    }
    push_text(list, std::move(shown), style, std::floor(l + (w - p) * 0.5f), t0 + s, kWidgetTextColour);
}

void draw_themed_button(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, const UiRect& rect,
                        std::string_view label, bool selected) {
    push_bordered_rect(list, rect, selected ? 0xF0463A22 : 0xE0161819, selected ? 0xFFD5B479 : 0xFF45494B);
    push_quad_command(list, lrtb(rect.left + 1, rect.left + rect.width - 1, rect.top + 1, rect.top + 2), 0x50FFE7B0);
    push_text_centered_full(list, fonts, point_size, rect, selected ? 0xFFE9E4D8 : 0xFFA8ACAC, label);
}

void draw_cfg_image_button(UiDrawList& list, const UiConfig& config, FontCell& fonts, std::uint32_t point_size,
                           const UiRect& rect, std::string_view id, bool flipped) {
    if (flipped && draw_cfg_image(list, config, fmt::format("{}_FLIP", id), rect)) return;
    if (draw_cfg_image(list, config, id, rect)) return;
    draw_themed_button(list, fonts, point_size, rect, flipped ? "-" : "+", true);
}

void draw_pet_gauge(UiDrawList& list, FontCell& fonts, const UiRect& rect, std::string_view caption) {
    push_bordered_rect(list, rect, kGaugeFill, kGaugeBorder);
    float p;
    {
        auto held = fonts.hold();
        const std::size_t style = get_text_style(*held, "GameText", 9, kStandardStyleWord);
        p = static_cast<float>(measure_ui_text(*held, style, caption).width);
    }
    const float x = std::max(rect.left + 2.0f, rect.left + (rect.width - p) * 0.5f);
    const float y = rect.top + (rect.height - 14.0f) * 0.5f;
    push_text_from_str(list, fonts, 9, x, y, kGaugeTextColour, caption);
}

void draw_progress_bar_cfg(UiDrawList& list, const UiConfig& config, const UiRect& rect, std::int32_t value) {
    const ControlCfg* back = find_ui_control(config, "KN_PET_SATIETY_PROGRESSBAR");
    if (usable_image(back)) push_sprite_quad(list, back->texture, rect, back->texture_rect, 0xFFFFFFFF);
    else push_quad_command(list, rect, kProgressBackColour);
    const float p = std::clamp(static_cast<float>(value) / 1000.0f, 0.0f, 1.0f);
    if (!(p > 0.0f)) return;
    const UiRect fill = UiRect::from_xywh(rect.left, rect.top, p * rect.width, rect.height);
    const ControlCfg* over = find_ui_control(config, "KN_PET_SATIETY_PROGRESSBAR_OVERIMAGE");
    if (usable_image(over)) push_sprite_quad(list, over->texture, fill, over->texture_rect, 0xFFFFFFFF);
    else push_quad_command(list, fill, kProgressFillColour);
}

}  // namespace vanto::ui
