#include "ranking/ranking_window.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/key_codes.hpp"

namespace vanto::ranking {

namespace {

ui::UiRect part(float left, float top, float s, float x, float y, float w, float h) {
    return ui::xywh(left + x * s, top + y * s, w * s, h * s);
}

// Nine tabs with gaps of 4 fill 718 units from x 5.
constexpr float kTabPitch = 722.0f / 9.0f;
constexpr float kTabWidth = kTabPitch - 4.0f;

}  // namespace

RankingLayout ranking_window_layout(std::uint32_t w, std::uint32_t h, bool touch) {
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    RankingLayout l;
    float s = touch ? std::min(W / kRankingDesignWidth, H / kRankingDesignHeight)
                    : std::max(std::min(std::clamp(H / 640.0f, 1.0f, 1.4f), (W - 16.0f) / kRankingDesignWidth), 0.6f);
    if (!std::isfinite(s) || s <= 0.0f) s = 0.6f;
    l.scale = s;
    l.text_size = static_cast<std::uint32_t>(std::clamp(std::lround(9.0f * s), 9L, 18L));
    l.row_height = kRankingRowDesign * s;
    const float left = std::floor((W - kRankingDesignWidth * s) / 2.0f);
    const float top = std::max(std::floor((H - kRankingDesignHeight * s) / 2.0f), 0.0f);
    l.window = part(left, top, s, 0, 0, kRankingDesignWidth, kRankingDesignHeight);
    l.title = part(left, top, s, 0, 0, kRankingDesignWidth, 26);
    l.close = part(left, top, s, 698, 4, 26, 19);
    for (std::size_t i = 0; i < kRankingCategories; ++i)
        l.tabs[i] = part(left, top, s, 5.0f + kTabPitch * static_cast<float>(i), 32, kTabWidth, 26);
    l.header = part(left, top, s, 8, 66, 713, 22);
    l.list = part(left, top, s, 8, 90, 713, 330);
    l.footer = part(left, top, s, 8, 426, 600, 28);
    l.refresh = part(left, top, s, 616, 426, 104, 28);
    return l;
}

ui::UiRect ranking_gate_rect(std::uint32_t w, std::uint32_t h) { return ranking_window_layout(w, h, false).window; }

float ranking_max_scroll(const RankingLayout& l, std::size_t rows) {
    return std::max(0.0f, static_cast<float>(rows) * l.row_height - l.list.height);
}

std::optional<std::size_t> ranking_row_at(const RankingLayout& l, std::size_t rows, float scroll, float x, float y) {
    if (rows == 0 || !ui::rect_takes_point(l.list, x, y)) return std::nullopt;
    const float usable = l.list.width - kRankingBarLane * l.scale;
    if (usable <= 0.0f || x > l.list.left + usable) return std::nullopt;
    // Rows are one pitch apart; the last 2 pixels of each pitch are a gap.
    const float from_top = y - l.list.top + scroll;
    if (from_top < 0.0f) return std::nullopt;
    const auto k = static_cast<std::size_t>(std::floor(from_top / l.row_height));
    if (k >= rows) return std::nullopt;
    const float row_top = static_cast<float>(k) * l.row_height + l.list.top - scroll;
    if (y > row_top + l.row_height - 2.0f) return std::nullopt;
    return k;
}

RankingHit ranking_hit(const RankingLayout& l, std::size_t rows, float scroll, float x, float y, bool touch) {
    if (ui::rect_takes_point(l.close, x, y)) return {RankingTarget::close, 0};
    if (ui::rect_takes_point(l.refresh, x, y)) return {RankingTarget::refresh, 0};
    for (std::size_t i = 0; i < l.tabs.size(); ++i)
        if (ui::rect_takes_point(l.tabs[i], x, y)) return {RankingTarget::tab, i};
    if (const auto k = ranking_row_at(l, rows, scroll, x, y)) return {RankingTarget::row, *k};
    if (touch || ui::rect_takes_point(l.window, x, y)) return {RankingTarget::window, 0};
    return {};
}

bool update_ranking_window(RankingState& s, const ui::FrameInput& in, std::uint32_t w, std::uint32_t h, bool touch,
                           std::vector<RankingEntry>& rows) {
    if (!s.open) return false;
    const RankingLayout l = ranking_window_layout(w, h, touch);
    const float x = static_cast<float>(in.cursor[0]), y = static_cast<float>(in.cursor[1]);
    s.cursor_x = x;
    s.cursor_y = y;
    if (ui::key_pressed(in, platform::kKeyEscape)) {
        close_ranking_window(s);
        return true;
    }
    collect_ranking_rows(s.categories, s.category, rows);
    const float top = ranking_max_scroll(l, rows.size());
    float& scroll = s.scroll[static_cast<std::size_t>(std::min<std::uint64_t>(s.category, kRankingCategories - 1))];
    const bool in_list = ui::rect_takes_point(l.list, x, y);
    if (in.wheel != 0 && in_list) {
        // One notch moves two rows; up moves towards rank 1.
        scroll = std::clamp(scroll - l.row_height * (in.wheel > 0 ? 2.0f : -2.0f), 0.0f, top);
        return true;
    }
    const RankingHit hit = ranking_hit(l, rows.size(), scroll, x, y, touch);
    if (ui::button_pressed(in.left)) {
        s.pressed = hit.target;
        s.pressed_index = hit.index;
        if (in_list) ui::arm_list_drag(s.drag, y, scroll);
    }
    if (ui::button_held(in.left)) ui::follow_list_drag(s.drag, y, scroll, top);
    if (ui::button_released(in.left)) {
        const ui::ListDragPhase was = ui::end_list_drag(s.drag);
        const RankingTarget pressed = std::exchange(s.pressed, RankingTarget::none);
        if (was != ui::ListDragPhase::dragging && hit.target != RankingTarget::none && hit.target == pressed) {
            switch (hit.target) {
                case RankingTarget::close: close_ranking_window(s); break;
                case RankingTarget::tab:
                    if (hit.index == s.pressed_index) {
                        s.category = hit.index;
                        s.tapped_row.reset();
                    }
                    break;
                case RankingTarget::refresh: request_ranking(s); break;
                case RankingTarget::row:
                    if (hit.index == s.pressed_index) {
                        if (s.tapped_row == hit.index) s.tapped_row.reset();
                        else s.tapped_row = hit.index;
                    }
                    break;
                case RankingTarget::window: s.tapped_row.reset(); break;
                case RankingTarget::none: break;
            }
        }
    }
    // Outside the window on the pointer layout the world keeps the pointer,
    // unless a drag begun inside is still under way.
    if (!touch && hit.target == RankingTarget::none && s.drag.phase == ui::ListDragPhase::idle) return false;
    return true;
}

}  // namespace vanto::ranking
