#include "ui/hud_layouts.hpp"

#include <cmath>

#include "ui/window_layouts.hpp"

namespace vanto::ui {

namespace {

float dock_k(float W, float H) { return layout_clamp(layout_min(H / 480.0f, W / 520.0f), 0.67f, 1.12f); }

constexpr std::array<UiPoint, 10> kRingSkillOffsets{{{-74.6f, 7.8f},
                                                     {-61.4f, -43.0f},
                                                     {-18.1f, -72.8f},
                                                     {34.0f, -66.8f},
                                                     {-120.5f, 36.8f},
                                                     {-125.1f, -15.4f},
                                                     {-108.0f, -64.9f},
                                                     {-72.3f, -103.2f},
                                                     {-24.0f, -123.7f},
                                                     {28.3f, -122.8f}}};

}  // namespace

float hud_row_height(bool touch, std::uint32_t h) {
    return touch ? layout_clamp(46.0f * static_cast<float>(h) / 480.0f, 46.0f, 66.0f) : 42.0f;
}

WidePanelLayout compute_wide_panel_scale(std::uint32_t sw, std::uint32_t sh) {
    const float W = static_cast<float>(sw), H = static_cast<float>(sh);
    const float k = dock_k(W, H);
    const float s = layout_min(1.3f * k, layout_max(W - 16.0f, 1.0f) / 330.0f);
    const float rw = 316.0f * s;
    const float r = 21.0f * s;
    const float p = 12.0f * s + 2.0f * r;
    const float cl = 49.0f * s * 1.15f + 83.0f * s;
    const float cr = W - 74.0f * s - 137.0f * s - 26.0f * s;
    const float free = cr - cl;
    WidePanelLayout o;
    o.scale = s;
    o.pitch = 54.0f * s;
    o.slot_size = 46.0f * s;
    o.radius = r;
    if (4.0f * r + rw + 30.0f * s <= free) {
        o.kind = 1;
        const float cx = (cl + cr) / 2.0f;
        const float x0 = cx - rw / 2.0f;
        const float y = H - 8.0f * s - 23.0f * s;
        o.bar = xywh(x0, y - 23.0f * s - 6.0f * s - 30.0f * s, rw, 30.0f * s);
        o.first_slot = {x0 + 23.0f * s, y};
        const float lx = x0 - 8.0f * s - r, rx = x0 + rw + 8.0f * s + r;
        o.buttons = {{{lx, y - 2.0f * p}, {lx, y - p}, {lx, y}, {rx, y - p}, {rx, y}, {rx, y - 2.0f * p}}};
        return o;
    }
    float cx, y;
    if (16.0f * s + rw <= free) {
        cx = (cl + cr) / 2.0f;
        y = H - 8.0f * s - 23.0f * s;
    } else {
        cx = W / 2.0f;
        y = layout_max(H - 278.0f * 1.3f * k - 23.0f * s, 121.0f * s);
    }
    o.first_slot = {cx - rw / 2.0f + 23.0f * s, y};
    const float by = y - 23.0f * s - 20.0f * s - r;
    for (int i = 0; i < 6; ++i)
        o.buttons[static_cast<std::size_t>(i)] = {cx + (static_cast<float>(i) - 2.5f) * p, by};
    return o;
}

CompactPanelLayout compute_compact_panel_scale(std::uint32_t sw, std::uint32_t sh) {
    const float W = static_cast<float>(sw), H = static_cast<float>(sh);
    const float v = 1.3f * dock_k(W, H);
    CompactPanelLayout o;
    o.scale = v;
    o.centre = {W - 74.0f * v, H - 73.0f * v};
    o.main_radius = 49.0f * v;
    o.second_radius = 37.0f * v;
    o.value = 83.0f * v;
    o.value_y = H - 106.0f * v;
    o.skill_radius = 22.0f * v;
    for (std::size_t i = 0; i < o.skills.size(); ++i)
        o.skills[i] = {o.centre.x + v * kRingSkillOffsets[i].x, o.centre.y + v * kRingSkillOffsets[i].y};
    const WidePanelLayout dock = compute_wide_panel_scale(sw, sh);
    const float r = dock.radius;
    o.buttons = {{{3, dock.buttons[0], r},
                  {2, {o.centre.x + 50.0f * v, o.centre.y - 175.0f * v}, 18.0f * v},
                  {4, dock.buttons[2], r},
                  {5, dock.buttons[1], r},
                  {6, {o.centre.x - 32.0f * v, o.centre.y + 54.0f * v}, 14.0f * v},
                  {7, dock.buttons[3], r}}};
    return o;
}

UiRect auto_hunt_panel_layout(std::uint32_t sw) {
    const float W = static_cast<float>(sw);
    const float c = sw >= 1280 ? 36.0f : 33.0f;
    const float b = c - 2.0f;
    const float x = 1.5f * b + 5.0f * c + layout_clamp(W - 6.0f * c - 5.0f, 0.0f, 205.0f) + b + 12.0f;
    return xywh(x, 4.0f, b, b);
}

SidePanelLayout hud_side_panel_rect(const HudInput& in, std::uint32_t sw, std::uint32_t sh) {
    SidePanelLayout o;
    if (!in.minimap_present) return o;
    const float W = static_cast<float>(sw), H = static_cast<float>(sh);
    const bool t = in.touch;
    const float pw = layout_min(t ? layout_min(0.23f * W, 238.0f) : 238.0f, W - 64.0f);
    const float L = W - 8.0f - pw;
    const float rh = hud_row_height(t, sh);
    const bool pet = in.pet_state != kNoPetOut;
    const UiRect& b = in.buff_row;
    struct Edge {
        bool present;
        float right, bottom;
    };
    const Edge edges[] = {{true, b.right, b.bottom},
                          {pet, b.left + 134.0f, b.bottom + 40.0f},
                          {true, (pet ? b.left + 142.0f : b.left) + rh, b.bottom + 8.0f + rh}};
    float y = 8.0f;
    const float reach = L - (t ? 62.0f : 48.0f);
    for (const Edge& e : edges)
        if (e.present && e.right > reach && e.bottom > y) y = e.bottom + 8.0f;
    const float m = t ? 5.0f : 4.0f;
    const float bh = t ? 28.6f : 21.0f;
    const float rb = t ? 39.0f : 26.0f;
    const float ph = in.minimap_collapsed ? 2.0f * m + bh : layout_clamp(H - y - 45.0f, 72.0f, 120.0f) + 28.0f;
    o.menu_button = xywh(L - 48.0f, y, 44.0f, 44.0f);
    o.panel = xywh(L, y, pw, ph);
    o.title_bar = xywh(L + m, y + m, pw - 2.0f * m - bh - 4.0f, bh);
    o.title_button = xywh(L + pw - m - bh, y + m, bh, bh);
    o.round_button = xywh(L + pw - rb + 2.0f, y + ph + 16.0f - rb / 2.0f, rb, rb);
    o.kind = in.minimap_collapsed ? 1 : 0;
    return o;
}

HudBlockLayout hud_block_layout(const HudInput& in, std::uint32_t, std::uint32_t sh) {
    HudBlockLayout o;
    if (!in.war_notice && !in.war_registration) return o;
    const float H = static_cast<float>(sh);
    const float k = in.touch ? layout_clamp(H / 540.0f, 0.85f, 1.15f) : layout_clamp(H / 820.0f, 0.9f, 1.2f);
    const float bw = in.war_notice ? 228.0f : 196.0f;
    const float bh = in.war_notice ? 46.0f : 34.0f;
    const UiRect& b = in.buff_row;
    const float rh = hud_row_height(in.touch, sh);
    const float a = in.pet_state != kNoPetOut ? b.bottom + 40.0f : b.bottom;
    const float left = std::floor(layout_max(b.left, 4.0f));
    const float top = std::floor(layout_max(a, b.bottom + 8.0f + rh) + 6.0f);
    o.kind = 1;
    o.rect = xywh(left, top, std::floor(bw * k), std::floor(bh * k));
    return o;
}

float hud_overlay_bottom(const HudInput& in, float records_bottom, std::span<const UiRect> target_menu) {
    float bottom = records_bottom;
    if (in.target_id != 0)
        for (const UiRect& r : target_menu) bottom = layout_max(bottom, r.bottom);
    return bottom;
}

}  // namespace vanto::ui
