#include "ui/window_layouts.hpp"

#include <cmath>

namespace vanto::ui {

namespace {

}  // namespace

float layout_min(float a, float b) { return std::fmin(a, b); }
float layout_max(float a, float b) { return std::fmax(a, b); }
float layout_clamp(float v, float lo, float hi) { return layout_min(layout_max(v, lo), hi); }

ModalDialogLayout compute_modal_dialog_rect(std::uint32_t sw, std::uint32_t sh, bool touch, float bw, float bh,
                                            bool anchor_top) {
    const float W = static_cast<float>(sw), H = static_cast<float>(sh);
    ModalDialogLayout out;
    float t, dw, dh, y0, b_h, b_w, m, g, by, i_h, iy;
    if (touch) {
        t = 1.0f;
        dw = layout_min(bw * 1.9f, W - 40.0f);
        dh = layout_min(bh * 1.45f, H - 24.0f);
        y0 = anchor_top ? 8.0f : std::floor((H - dh) / 2.0f);
        b_h = 42.0f;
        b_w = layout_min(dw / 2.0f - 30.0f, 200.0f);
        m = 14.0f;
        g = 8.0f;
        by = y0 + dh - b_h - 12.0f;
        i_h = 40.0f;
        iy = by - 40.0f - 12.0f;
    } else {
        t = layout_clamp(H / 620.0f, 1.0f, 1.6f);
        dw = bw * t;
        dh = bh * t;
        y0 = std::floor((H - dh) / 2.0f);
        b_h = 14.0f * t;
        b_w = 64.0f * t;
        m = 14.0f * t;
        g = 5.0f * t;
        by = y0 + dh - b_h - 10.0f * t;
        i_h = 18.0f * t;
        iy = by - i_h - 10.0f * t;
    }
    const float x0 = std::floor((W - dw) / 2.0f);
    out.scale = t;
    out.dialog = xywh(x0, y0, dw, dh);
    out.message = xywh(x0 + m, y0 + (touch ? 14.0f : 12.0f * t), dw - 28.0f * t, iy - y0 - 18.0f);
    out.input = xywh(x0 + 20.0f * t, iy, dw - 40.0f * t, i_h);
    out.left_button = xywh(x0 + dw / 2.0f - b_w - g, by, b_w, b_h);
    out.right_button = xywh(x0 + dw / 2.0f + g, by, b_w, b_h);
    return out;
}

TwoPaneLayout compute_two_pane_layout(std::uint32_t sw, std::uint32_t sh, bool touch) {
    const float W = static_cast<float>(sw), H = static_cast<float>(sh);
    TwoPaneLayout o;
    o.touch = touch;
    if (!touch) {
        const float s = layout_max(0.6f, layout_min(layout_clamp(H / 620.0f, 1.0f, 1.4f), (W - 16.0f) / 730.0f));
        const float x0 = std::floor((W - 730.0f * s) / 2.0f);
        const float y0 = layout_max(0.0f, std::floor((H - 468.0f * s) / 2.0f));
        o.scale = s;
        o.window = xywh(x0, y0, 730.0f * s, 468.0f * s);
        o.title = xywh(x0, y0, 730.0f * s, 24.0f * s);
        o.close = xywh(x0 + 702.0f * s, y0 + 3.0f * s, 24.0f * s, 18.0f * s);
        o.type_selector = xywh(x0 + 12.0f * s, y0 + 54.0f * s, 170.0f * s, 20.0f * s);
        o.list_header = xywh(x0 + 8.0f * s, y0 + 30.0f * s, 420.0f * s, 20.0f * s);
        o.list = xywh(x0 + 8.0f * s, y0 + 80.0f * s, 420.0f * s, 380.0f * s);
        o.detail = xywh(x0 + 436.0f * s, y0 + 30.0f * s, 288.0f * s, 430.0f * s);
        o.text_size = 9.0f;
        o.row_height = 86.0f * s;
        o.row_gap = 6.0f * s;
        return o;
    }
    const float s = layout_clamp(H / 420.0f, 1.0f, 1.6f);
    const float th = 40.0f * s;
    const float head = th + 6.0f;
    const float bar = 34.0f * s;
    const float ct = head + bar + 8.0f;
    const float chh = H - (head + bar) - 16.0f;
    const float iw = W - 20.0f;
    o.scale = s;
    o.narrow = W / s < 700.0f;
    o.window = xywh(0, 0, W, H);
    o.title = xywh(0, 0, W, th);
    o.close = xywh(W - 44.0f * s - 6.0f, 4.0f, 44.0f * s, th - 8.0f);
    o.text_size = 11.0f;
    o.row_height = 100.0f * s;
    o.row_gap = 8.0f;
    const float tabs_w = layout_min(0.42f * iw, 260.0f * s);
    const float a = o.narrow ? tabs_w / 2.0f : 0.0f;
    o.tabs[0] = xywh(10.0f, head, a - 3.0f, bar);
    o.tabs[1] = xywh(a + 13.0f, head, a - 3.0f, bar);
    if (!o.narrow) {
        const float dw = layout_clamp(0.34f * iw, 260.0f * s, 420.0f * s);
        const float lw = iw - dw - 12.0f;
        o.type_selector = xywh(10.0f, head, layout_min(lw - 12.0f, 190.0f * s), bar);
        o.list_header = xywh(10.0f, ct, lw, 0.0f);
        o.list = xywh(10.0f, ct, lw, chh);
        o.detail = xywh(iw + 10.0f - dw, head, dw, H - th - 16.0f);
    } else {
        const float sel = layout_min(iw - tabs_w - 12.0f, 190.0f * s);
        o.type_selector = xywh(iw + 10.0f - sel, head, sel, bar);
        o.list_header = xywh(10.0f, ct, iw, 0.0f);
        o.list = xywh(10.0f, ct, iw, chh);
        o.detail = o.list;
    }
    return o;
}

WindowColumnsLayout layout_window_columns(std::uint32_t sw, std::uint32_t sh, bool touch, int kind,
                                          bool preview_shown) {
    const float W = static_cast<float>(sw), H = static_cast<float>(sh);
    const float d = touch ? 1.3f : 1.0f;
    WindowColumnsLayout o;
    const float mw = layout_min(W - 16.0f, 440.0f * d);
    float pv = 0.0f;
    if (preview_shown) {
        const float room = layout_min(W - 16.0f - mw - 12.0f, (kind == 3 ? 340.0f : 260.0f) * d);
        if (room >= kStyleCardMinPreview) pv = std::floor(room);
    }
    float ch = !preview_shown ? 96.0f : kind == 1 ? 236.0f : (kind == 3 ? 132.0f : 76.0f);
    ch *= d;
    if (pv > 0.0f)
        ch = layout_min(layout_max(H - 16.0f - 116.0f * d, ch), layout_max(ch, (kind == 3 ? 420.0f : 250.0f) * d));
    const float side = pv > 0.0f ? 12.0f + pv : 0.0f;
    const float tw = mw + side;
    const float th = 54.0f * d + ch + 62.0f * d;
    const float x0 = std::floor((W - tw) / 2.0f);
    const float y0 = std::floor(layout_max((H - th) / 2.0f, 8.0f));
    const float cx = x0 + 16.0f + side;
    const float cw = mw - 32.0f;
    const float cell = std::floor((cw - 54.0f) / 10.0f);
    const float gy = y0 + 56.0f * d;
    for (int i = 0; i < 20; ++i)
        o.cells[static_cast<std::size_t>(i)] = xywh(cx + static_cast<float>(i % 10) * (cell + 6.0f),
                                                    gy + 30.0f * d + static_cast<float>(i / 10) * (cell + 6.0f), cell, cell);
    o.window = xywh(x0, y0, tw, th);
    o.close = xywh(x0 + tw - 46.0f * d, y0 + 8.0f * d, 38.0f * d, 36.0f * d);
    o.content = xywh(cx, gy, cw, ch);
    o.option_row_1 = xywh(cx, gy + 10.0f * d, cw, 52.0f * d);
    o.option_row_2 = xywh(cx, gy + 68.0f * d, cw, 52.0f * d);
    const float r0 = gy + 30.0f * d + 2.0f * (cell + 6.0f) + 10.0f * d;
    for (int i = 0; i < 3; ++i)
        o.value_rows[static_cast<std::size_t>(i)] = xywh(cx, r0 + 36.0f * d * static_cast<float>(i), cw - 70.0f * d, 30.0f * d);
    const float by = y0 + th - 54.0f * d;
    o.first_button = xywh(x0 + tw - 300.0f * d - 26.0f, by, 150.0f * d, 42.0f * d);
    o.second_button = xywh(x0 + tw - 150.0f * d - 16.0f, by, 150.0f * d, 42.0f * d);
    o.preview_shown = pv > 0.0f;
    o.preview = o.preview_shown ? xywh(x0 + 12.0f, gy, pv, y0 + th - 12.0f - gy) : UiRect{};
    o.text_size = 11.0f + (touch ? 2.0f : 0.0f);
    return o;
}

DialogLayout compute_dialog_layout(std::uint32_t sw, std::uint32_t sh, bool touch) {
    const float W = static_cast<float>(sw), H = static_cast<float>(sh);
    DialogLayout o;
    float pw, ph, m, g, b_h, t_h, c_h, b_w, s = 1.0f;
    if (touch) {
        pw = layout_min(W - 40.0f, 620.0f);
        ph = layout_min(H - 24.0f, 420.0f);
        m = 16.0f;
        g = 14.0f;
        b_h = 42.0f;
        t_h = 40.0f;
        b_w = layout_min(pw / 2.0f - 30.0f, 200.0f);
        o.text_size = 12;
    } else {
        s = layout_clamp(H / 620.0f, 1.0f, 1.6f);
        pw = 360.0f * s;
        ph = 330.0f * s;
        m = 12.0f * s;
        g = 10.0f * s;
        b_h = 18.0f * s;
        t_h = 22.0f * s;
        b_w = 80.0f * s;
        o.text_size = static_cast<std::uint32_t>(std::round(9.0f * s));
    }
    const float cw = std::floor((pw - 2.0f * m - 2.0f * g) / 3.0f);
    c_h = touch ? layout_min(cw, 0.3f * ph) : 92.0f * s;
    const float x0 = std::floor((W - pw) / 2.0f);
    const float y0 = std::floor((H - ph) / 2.0f);
    const float cy = y0 + m + t_h;
    const float by = y0 + ph - b_h - m;
    o.window = xywh(x0, y0, pw, ph);
    o.title = xywh(x0, y0, pw, t_h);
    o.close = xywh(x0 + pw - t_h + 2.0f, y0 + 2.0f, t_h - 4.0f, t_h - 4.0f);
    for (int i = 0; i < 3; ++i)
        o.cards[static_cast<std::size_t>(i)] = xywh(x0 + m + static_cast<float>(i) * (cw + g), cy, cw, c_h);
    o.text_area = xywh(x0 + m, cy + c_h + g, pw - 2.0f * m, by - g - (cy + c_h) - g);
    o.left_button = xywh(x0 + pw / 2.0f - b_w - g / 2.0f, by, b_w, b_h);
    o.right_button = xywh(x0 + pw / 2.0f + g / 2.0f, by, b_w, b_h);
    return o;
}

namespace {

void mall_header(float W, UiRect& close, UiRect& page_switch) {
    close = xywh(W - 58.0f, 16.0f, 42.0f, 42.0f);
    page_switch = xywh(W - 190.0f, 18.0f, 120.0f, 38.0f);
}

}  // namespace

ListPanelLayout compute_list_panel_layout(std::uint32_t sw, std::uint32_t sh, bool touch) {
    const float W = static_cast<float>(sw), H = static_cast<float>(sh);
    ListPanelLayout o;
    mall_header(W, o.close, o.page_switch);
    float cell, gw, gh, gx, visible;
    if (sw < 760 && sh > sw) {
        cell = layout_min((W - 24.0f) / 6.0f, ((H - 178.0f) * 0.6f) / 10.0f);
        gw = 6.0f * cell;
        gh = 10.0f * cell;
        gx = (W - gw) / 2.0f;
        o.side_panel = xywh(12.0f, 166.0f + gh + 10.0f, W - 24.0f, layout_max(H - 166.0f - gh - 22.0f, 80.0f));
        visible = gh;
    } else {
        cell = layout_max(layout_min((W / 2.0f - 40.0f) / 6.0f, (H - 182.0f) / 10.0f), kBankMinCell);
        if (touch) cell = layout_max(cell, layout_min((W / 2.0f - 40.0f) / 6.0f, 44.0f));
        gw = 6.0f * cell;
        gh = 10.0f * cell;
        gx = layout_max(layout_max(W / 2.0f - gw, 16.0f) / 2.0f + 8.0f, 16.0f);
        const float pl = gx + gw + 24.0f;
        o.side_panel = xywh(pl, 118.0f, layout_min(W - pl - 16.0f, 460.0f), H - 134.0f);
        visible = layout_min(layout_max(H - 182.0f, cell), gh);
    }
    const float tw = (gw - 24.0f) / 5.0f;
    for (int i = 0; i < 5; ++i) o.tabs[static_cast<std::size_t>(i)] = xywh(gx + static_cast<float>(i) * (tw + 6.0f), 120.0f, tw, 38.0f);
    o.grid = xywh(gx, 166.0f, gw, gh);
    o.visible_grid = xywh(gx, 166.0f, gw, visible);
    const UiRect& p = o.side_panel;
    o.side_button = xywh(p.left + 14.0f, p.bottom - 58.0f, p.width - 28.0f, 46.0f);
    o.cell = cell;
    return o;
}

SplitPanelLayout compute_split_panel_layout(std::uint32_t sw, std::uint32_t sh) {
    const float W = static_cast<float>(sw), H = static_cast<float>(sh);
    SplitPanelLayout o;
    mall_header(W, o.close, o.page_switch);
    if (sw >= 900) {
        const float dw = layout_clamp(0.28f * W, 300.0f, 400.0f);
        o.wide = true;
        o.categories = xywh(16.0f, 88.0f, 196.0f, H - 104.0f);
        o.grid = xywh(226.0f, 88.0f, W - dw - 256.0f, H - 152.0f);
        o.detail = xywh(W - dw - 16.0f, 88.0f, dw, H - 104.0f);
    } else if (sh <= sw) {
        const float dw = layout_max(0.38f * W, 240.0f);
        o.categories = xywh(12.0f, 82.0f, W - 24.0f, 40.0f);
        o.grid = xywh(12.0f, 132.0f, W - dw - 36.0f, H - 190.0f);
        o.detail = xywh(W - dw - 12.0f, 132.0f, dw, H - 144.0f);
    } else {
        const float gh = layout_max((H - 144.0f) * 0.55f, 140.0f);
        o.categories = xywh(12.0f, 82.0f, W - 24.0f, 40.0f);
        o.grid = xywh(12.0f, 132.0f, W - 24.0f, gh - 46.0f);
        o.detail = xywh(12.0f, gh + 136.0f, W - 24.0f, H - 132.0f - gh - 16.0f);
    }
    const float cols = std::floor((o.grid.width + 8.0f) / kMallColumnPitch);
    o.columns = cols >= 1.0f ? static_cast<int>(cols) : 1;
    o.previous_page = xywh(o.grid.left, o.grid.bottom + 8.0f, 46.0f, 34.0f);
    o.next_page = xywh(o.grid.right - 46.0f, o.grid.bottom + 8.0f, 46.0f, 34.0f);
    const UiRect& d = o.detail;
    o.buy = xywh(d.left + 14.0f, d.bottom - 58.0f, d.width - 28.0f, 46.0f);
    o.width = W;
    o.height = H;
    return o;
}

}  // namespace vanto::ui
