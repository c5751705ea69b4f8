#include "commerce/locker/view/locker_layout.hpp"

#include <algorithm>
#include <cmath>

namespace vanto::commerce {

namespace locker_layout_detail {

using ui::xywh;

constexpr float kBaseWidth = 470;
constexpr float kBaseHeight = 290;

float pointer_scale(float H) { return std::clamp(H / 620, 1.0f, 1.6f); }
std::uint32_t pointer_font(float s) { return s >= 1.3f ? 10 : 9; }

LockerLayout pointer_window(const LockerState& s, float W, float H) {
    LockerLayout l;
    const float k = pointer_scale(H);
    l.scale = k;
    l.font_size = pointer_font(k);
    const float ww = kBaseWidth * k, wh = kBaseHeight * k;
    float x = (W - ww) / 2, y = std::max((H - wh) / 2, 0.0f);
    if (s.window_moved & 1) {
        x = s.window_position.x;
        y = s.window_position.y;
    }
    const float r = std::floor(std::min(std::max(x, 0.0f), std::max(W - ww, 0.0f)));
    const float t = std::floor(std::min(std::max(y, 0.0f), std::max(H - wh, 0.0f)));
    const auto at = [&](float left, float top, float w, float h) { return xywh(r + left * k, t + top * k, w * k, h * k); };
    l.window = xywh(r, t, ww, wh);
    l.title_bar = at(0, 0, kBaseWidth, 20);
    l.close_button = at(452, 3, 14, 14);
    for (std::size_t i = 0; i < kLockerTabs; ++i) l.tabs[i] = at(7 + 43.4f * static_cast<float>(i), 24, 41.4f, 16);
    l.locker_origin = {r + 7 * k, t + 44 * k};
    l.cell = 36 * k;
    l.locker_gold = at(7, 192, 216, 16);
    l.deposit = at(7, 212, 106, 18);
    l.withdraw = at(117, 212, 106, 18);
    l.action_slots[0] = at(7, 234, 106, 18);
    l.action_slots[1] = at(117, 234, 106, 18);
    l.help_line = at(7, 266, 456, 16);
    l.bag_header = at(240, 24, 216, 16);
    l.bag_origin = {r + 240 * k, t + 44 * k};
    l.scroll_track = at(458, 44, 5, 215);
    l.visible_bag_rows = 6;
    l.touch = false;
    return l;
}

LockerLayout touch_window(float W, float H) {
    LockerLayout l;
    const float hw = std::min(H - 12, 640.0f);
    const float e = std::floor((H - hw) / 2);
    const float ww = std::min(W - 16, 1100.0f);
    const float x0 = std::floor((W - ww) / 2);
    const float u = x0 + ww;
    const float c = std::floor(std::min(72.0f, std::max(36.0f, std::min((ww - 222) / 12, (hw - 166) / 4))));
    const float r0 = e + 50, b0 = e + hw - 30, hc = b0 - r0;
    const float A = x0 + 12, B = A + 6 * c + 14, C = B + 6 * c + 2, D = C + 34;
    const float E = std::max(u - 12 - D, 120.0f);
    const float P = r0 + 26;
    const float rows = std::clamp(std::floor((b0 - P) / c), 0.0f, 65535.0f);
    const auto n = static_cast<std::uint16_t>(std::max(rows, 2.0f));
    const float nc = static_cast<float>(n) * c;
    l.window = xywh(x0, e, ww, hw);
    l.title_bar = xywh(x0, e, ww, 44);
    l.close_button = xywh(u - 50, e + 2, 48, 40);
    l.help_line = xywh(x0 + 130, e, ww - 260, 44);
    const float tw = (6 * c - 16) / 5;
    for (std::size_t i = 0; i < kLockerTabs; ++i) l.tabs[i] = xywh(A + static_cast<float>(i) * (tw + 4), r0, tw, 40);
    l.locker_origin = {A, r0 + 46};
    l.cell = c;
    const float gold_top = r0 + 46 + 4 * c + 6;
    l.locker_gold = xywh(A, gold_top, 6 * c, 20);
    const float bw = (6 * c - 6) / 2;
    l.deposit = xywh(A, gold_top + 22, bw, 40);
    l.withdraw = xywh(A + bw + 6, gold_top + 22, bw, 40);
    l.bag_header = xywh(B, r0, 6 * c, 22);
    l.bag_origin = {B, P};
    l.scroll_up = xywh(C, P, 26, 40);
    l.scroll_down = xywh(C, P + nc - 40, 26, 40);
    l.scroll_track = xywh(C + 10, P + 44, 6, nc - 88);
    l.side_panel = xywh(D, r0, E, hc);
    l.visible_bag_rows = n;
    l.scale = 1;
    l.font_size = H < 520 ? 11 : 12;
    l.touch = true;
    return l;
}

struct DialogSizes {
    float width, height, margin, prompt, bw, bh, hg, gap, choice;
    std::int32_t font;
};

DialogSizes dialog_sizes(float W, float H, bool touch, bool expansion) {
    if (touch)
        return {std::min(W - 24, 476.0f), std::min(H - 16, expansion ? 255.0f : 163.2f), 17, 68, 170, 34, 8.5f,
                10.2f, 78.2f, 13};
    const float k = pointer_scale(H);
    return {280 * k, (expansion ? 150 : 96) * k, 10 * k, 40 * k, 100 * k, 20 * k, 5 * k, 6 * k, 46 * k,
            static_cast<std::int32_t>(pointer_font(k))};
}

LockerDialogLayout dialog_frame(const DialogSizes& z, float W, float H, float& button_top) {
    LockerDialogLayout d;
    const float L = std::floor((W - z.width) / 2), T = std::floor((H - z.height) / 2);
    d.dialog = xywh(L, T, z.width, z.height);
    d.title = xywh(L + z.margin, T + z.margin, z.width - 2 * z.margin, z.prompt);
    d.text_size = z.font;
    button_top = T + z.height - z.margin - z.bh;
    return d;
}

}  // namespace locker_layout_detail

LockerLayout layout_locker_window(const LockerState& s, bool touch, std::uint32_t width, std::uint32_t height) {
    using namespace locker_layout_detail;
    const auto W = static_cast<float>(width), H = static_cast<float>(height);
    return touch ? touch_window(W, H) : pointer_window(s, W, H);
}

LockerDialogLayout layout_locker_card_prompt(std::uint32_t width, std::uint32_t height, bool touch) {
    using namespace locker_layout_detail;
    const auto W = static_cast<float>(width), H = static_cast<float>(height);
    const DialogSizes z = dialog_sizes(W, H, touch, false);
    float tb = 0;
    LockerDialogLayout d = dialog_frame(z, W, H, tb);
    const float mid = d.dialog.left + z.width / 2;
    d.first_button = xywh(mid - z.bw - z.hg, tb, z.bw, z.bh);
    d.second_button = xywh(mid + z.hg, tb, z.bw, z.bh);
    return d;
}

LockerDialogLayout layout_locker_expand_dialog(std::uint32_t width, std::uint32_t height, bool touch) {
    using namespace locker_layout_detail;
    const auto W = static_cast<float>(width), H = static_cast<float>(height);
    const DialogSizes z = dialog_sizes(W, H, touch, true);
    float tb = 0;
    LockerDialogLayout d = dialog_frame(z, W, H, tb);
    const float L = d.dialog.left;
    d.second_button = xywh(L + (z.width - z.bw) / 2, tb, z.bw, z.bh);
    const float cw = (z.width - 2 * z.margin - 2 * z.gap) / 3;
    for (std::size_t i = 0; i < d.spare.size(); ++i)
        d.spare[i] = xywh(L + z.margin + static_cast<float>(i) * (cw + z.gap), tb - z.margin - z.choice, cw, z.choice);
    return d;
}

LockerActionButtons layout_locker_actions(const LockerLayout& layout, const std::array<std::uint8_t, 5>& codes) {
    LockerActionButtons out;
    if (!layout.touch) {
        for (std::size_t i = 0; i < codes.size(); ++i)
            if (codes[i] != kNoLockerAction) out.push_back({codes[i], layout.action_slots[i]});
        return out;
    }
    for (const std::uint8_t c : codes)
        if (c != kNoLockerAction) out.push_back({c, {}});
    const auto k = static_cast<int>(out.size());
    if (k == 0) return out;
    const ui::UiRect& p = layout.side_panel;
    const float b = p.left, d = p.bottom, E = p.width;
    if (p.height >= 46.0f * static_cast<float>(k) + 110) {
        for (int j = 0; j < k; ++j) out[static_cast<std::size_t>(j)].rect = ui::xywh(b, d + 6 - static_cast<float>(k - j) * 46, E, 40);
        return out;
    }
    const float hw = (E - 6) / 2;
    const int rows = (k + 1) / 2;
    for (int j = 0; j < k; ++j) {
        const float top = d + 6 - static_cast<float>(rows - j / 2) * 46;
        const bool spans = (k % 2 == 1) && j == k - 1;
        out[static_cast<std::size_t>(j)].rect =
            ui::xywh(b + static_cast<float>(j % 2) * (hw + 6), top, spans ? E : hw, 40);
    }
    return out;
}

}  // namespace vanto::commerce
