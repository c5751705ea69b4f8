#include "pandora/pandora_layout.hpp"

#include <algorithm>
#include <cmath>

namespace vanto::pandora {

namespace pandora_layout_detail {

// Nearest integer, halves away from zero; below 0 and NaN give 0.
std::uint32_t font_points(float v) {
    if (!(v > 0.0f)) return 0;
    return static_cast<std::uint32_t>(std::lround(v));
}

}  // namespace pandora_layout_detail

PandoraLayout pandora_window_layout(std::uint32_t width, std::uint32_t height, bool touch) {
    using namespace pandora_layout_detail;
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    PandoraLayout l;
    const float s = touch ? std::min(W / kBaseWidth, H / kBaseHeight)
                          : std::max(0.6f, std::min(std::clamp(H / 640.0f, 1.0f, 1.4f), (W - 16.0f) / kBaseWidth));
    l.scale = s;
    l.x = std::floor((W - kBaseWidth * s) / 2.0f);
    l.y = std::max(0.0f, std::floor((H - kBaseHeight * s) / 2.0f));
    l.font_size = std::clamp<std::uint32_t>(font_points(9.0f * s), 9, 18);
    l.row_height = 40.0f * s;
    const auto at = [&](float left, float top, float w, float h) {
        return ui::xywh(l.x + left * s, l.y + top * s, w * s, h * s);
    };
    for (std::size_t i = 0; i < kMaxResults; ++i) {
        const float column = i < 5 ? 10.0f : 258.0f;
        const float k = static_cast<float>(i < 5 ? i : i - 5);
        l.result_cells[i] = at(column, 52.0f + 58.0f * k, 244.0f, 54.0f);
    }
    l.gold_balance = at(190, 344, 150, 20);
    l.premium_balance = at(346, 344, 150, 20);
    l.gold_option = at(318, 398, 182, 26);
    l.premium_option = at(318, 428, 182, 26);
    l.window = at(0, 0, kBaseWidth, kBaseHeight);
    l.title_bar = at(0, 0, 728, 26);
    l.close_button = at(698, 4, 26, 19);
    l.results_header = at(6, 30, 498, 20);
    l.box_label = at(6, 370, 498, 20);
    l.box_panel = at(10, 396, 186, 96);
    l.box_image = at(206, 392, 104, 104);
    l.open_button = at(412, 462, 88, 26);
    l.clear_button = at(318, 462, 86, 26);
    l.list_header = at(510, 30, 212, 20);
    l.list_area = at(510, 54, 212, 438);
    return l;
}

ui::UiRect pandora_buy_rect(const ui::UiRect& cell, float s) {
    return ui::xywh(cell.right - 60.0f * s, cell.bottom - 24.0f * s, 54.0f * s, 20.0f * s);
}

ui::UiRect pandora_remove_rect(const ui::UiRect& cell, float s) {
    return ui::xywh(cell.right - 20.0f * s, cell.top + 4.0f * s, 16.0f * s, 16.0f * s);
}

ui::UiRect pandora_row_rect(const PandoraLayout& l, std::size_t row, float scroll) {
    const float top = l.list_area.top + static_cast<float>(row) * l.row_height - scroll;
    return ui::xywh(l.list_area.left, top, l.list_area.width - kScrollStrip * l.scale, l.row_height - 3.0f);
}

float pandora_max_scroll(const PandoraLayout& l, std::size_t rows) {
    return std::max(0.0f, static_cast<float>(rows) * l.row_height - l.list_area.height);
}

bool pandora_rect_takes(const ui::UiRect& r, float x, float y) {
    return r.width > 0.0f && ui::rect_contains_inclusive(r, x, y);
}

PandoraHit pandora_hit_test(const PandoraState& s, bool touch, std::uint32_t width, std::uint32_t height, float x,
                            float y) {
    if (!s.open) return {};
    const PandoraLayout l = pandora_window_layout(width, height, touch);
    if (s.phase != kPhaseIdle) return {kHitSequence, 0};
    const std::pair<const ui::UiRect*, std::int32_t> buttons[] = {
        {&l.close_button, kHitClose},  {&l.open_button, kHitOpen},       {&l.clear_button, kHitClearAll},
        {&l.gold_option, kHitGold},    {&l.premium_option, kHitPremium},
    };
    for (const auto& [r, kind] : buttons)
        if (pandora_rect_takes(*r, x, y)) return {kind, 0};
    for (std::size_t i = 0; i < kMaxResults && i < s.results.size(); ++i) {
        const ui::UiRect& cell = l.result_cells[i];
        if (pandora_rect_takes(pandora_buy_rect(cell, l.scale), x, y)) return {kHitBuy, i};
        if (pandora_rect_takes(pandora_remove_rect(cell, l.scale), x, y)) return {kHitRemove, i};
        if (pandora_rect_takes(cell, x, y)) return {kHitCell, i};
    }
    const std::size_t rows = s.settings.box_items.size();
    if (rows > 0 && pandora_rect_takes(l.list_area, x, y) &&
        x <= l.list_area.left + l.list_area.width - kScrollStrip * l.scale) {
        for (std::size_t i = 0; i < rows; ++i) {
            const float top = l.list_area.top + static_cast<float>(i) * l.row_height - s.list_scroll;
            const float bottom = top + l.row_height - 3.0f;
            if (top <= l.list_area.bottom && bottom >= l.list_area.top && y >= top && y <= bottom) return {kHitRow, i};
        }
    }
    if (touch || pandora_rect_takes(l.window, x, y)) return {kHitWindow, 0};
    return {};
}

bool pandora_window_contains(const PandoraState& s, bool touch, float x, float y, std::uint32_t width,
                             std::uint32_t height) {
    if (!s.open) return false;
    if (touch || s.phase != kPhaseIdle) return true;
    return pandora_rect_takes(pandora_window_layout(width, height, touch).window, x, y);
}

}  // namespace vanto::pandora
