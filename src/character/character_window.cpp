#include "character/character_window.hpp"

#include <algorithm>
#include <cmath>

#include "character/window_parts.hpp"
#include "game/game_state.hpp"
#include "net/session.hpp"
#include "ui/font.hpp"
#include "ui/input_gate.hpp"
#include "ui/ui_icons.hpp"
#include "ui/ui_shapes.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"
#include "ui/window_buttons.hpp"
#include "ui/window_text.hpp"

namespace vanto::character {

namespace {

constexpr std::uint32_t kBackdrop = 0xDF080A0Cu;
constexpr std::uint32_t kWindowFill = 0xFF070708u;
constexpr std::uint32_t kStripFill = 0xEF101011u;
constexpr std::uint32_t kAlertText = 0xFFFF978Au;
constexpr std::uint32_t kNoticeText = 0xFF9DE4A6u;
constexpr float kSideBySideWidth = 760.0f;

float tab_width(const CharacterLayout& L) { return (L.PW - 28.0f) / 2.0f; }

void draw_frame(DrawCtx& c) {
    const CharacterLayout& L = c.L;
    ui::push_quad_command(c.out, ui::ltrb(0, 0, L.W - L.S, L.H), kBackdrop);
    const ui::UiRect panel = ui::ltrb(L.X0, L.m, L.R, L.H - L.m);
    ui::push_quad_command(c.out, panel, kWindowFill);
    ui::draw_frame_panel(c.out, panel, 52.0f, 8.0f);
    const float tw = c.measure(14, "Character");
    c.text(c.out, 14, std::floor(L.X0 + (L.PW - tw) / 2), L.m + 15, kWhite, "Character");
    ui::draw_window_button(c.out, c.env.fonts, bag_button_rect(L), "Bag", true);
    ui::draw_window_button(c.out, c.env.fonts, close_button_rect(L), "X", true);
    if (L.wide) return;
    const float tw2 = tab_width(L);
    const float xs[2] = {L.cl, L.cl + L.cw / 2};
    constexpr std::string_view kTabs[2] = {"Equipment", "Attributes"};
    for (int k = 0; k < 2; ++k) {
        const bool selected = (k == 1) == c.cw.attributes_tab;
        ui::draw_slot_atlas_cell(c.out, selected ? ui::kSlotButtonSelectedCell : ui::kSlotButtonCell,
                                 ui::xywh(xs[k], L.m + 56, tw2, 44), kWhite);
        c.text(c.out, 10, xs[k] + 14, L.m + 69, kTextColour, kTabs[k]);
    }
}

void draw_notice_strip(DrawCtx& c) {
    const auto& notices = c.state.player_state.notices.on_screen;
    if (notices.empty() || !(notices.back().age < kNoticeShown)) return;
    const game::NoticeEntry& n = notices.back();
    const CharacterLayout& L = c.L;
    ui::push_quad_command(c.out, ui::ltrb(L.X0 + 1, L.H - L.m - 21, L.R - 1, L.H - L.m - 1), kStripFill);
    const std::string cut =
        ui::truncate_text_to_width(c.env.fonts, ui::game_text_style(c.env.fonts, 9), n.text, L.PW - 28.0f);
    c.text(c.out, 9, L.X0 + 14, L.H - L.m - 18, n.alert ? kAlertText : kNoticeText, cut);
}

float scroll_limit(float maximum) { return std::max(maximum, 0.0f); }

}  // namespace

// -- Shared pieces --------------------------------------------------------------------

void DrawCtx::text(ui::UiDrawList& list, std::uint32_t size, float x, float y, std::uint32_t colour,
                   std::string_view t) const {
    if (!t.empty()) ui::push_text_at(list, env.fonts, size, x, y, colour, t);
}

float DrawCtx::measure(std::uint32_t size, std::string_view t) const {
    return ui::measure_window_text(env.fonts, ui::game_text_style(env.fonts, size), t).width;
}

bool inside(const ui::UiRect& r, float x, float y) {
    return x >= r.left && x <= r.left + r.width && y >= r.top && y <= r.top + r.height;
}

bool sheet_shown(const CharacterLayout& L, const CharacterWindowState& cw) { return L.wide || !cw.attributes_tab; }
bool attributes_shown(const CharacterLayout& L, const CharacterWindowState& cw) { return L.wide || cw.attributes_tab; }

const net::ItemRecord* selected_item(const game::GameState& state, const CharacterWindowState& cw) {
    if (!cw.selected_slot) return nullptr;
    const auto& slots = state.inventory.equip_slots;
    if (*cw.selected_slot >= slots.size() || slots[*cw.selected_slot].empty()) return nullptr;
    return &slots[*cw.selected_slot];
}

// -- Layout ---------------------------------------------------------------------------

CharacterLayout character_layout(float W, float H, float S) {
    CharacterLayout L;
    L.W = W;
    L.H = H;
    L.S = S;
    L.avail = W - S;
    L.wide = W > H && (S == 0 ? W >= 680.0f : L.avail >= 560.0f);
    L.PW = L.wide ? std::min(L.avail - 32.0f, 1140.0f) : L.avail - 16.0f;
    L.compact = L.wide && H - 106.0f < 606.0f;
    L.m = L.compact ? 6.0f : (L.wide ? 16.0f : 8.0f);
    L.hh = L.compact ? 50.0f : (L.wide ? 60.0f : 110.0f);
    L.X0 = S > 0 ? std::max((L.avail - L.PW) / 2.0f, 8.0f) : (W - L.PW) / 2.0f;
    L.R = L.X0 + L.PW;
    L.cl = L.X0 + 12.0f;
    L.cw = L.PW - 24.0f;
    if (L.wide) {
        L.LW = (L.cw - 14.0f) * 0.48f;
        L.RL = L.cl + L.LW + 14.0f;
        L.RW = L.cw - L.LW - 14.0f;
    } else {
        L.LW = L.cw;
        L.RL = L.cl;
        L.RW = L.cw;
    }
    L.CT = L.m + L.hh;
    L.CH = H - 2.0f * L.m - L.hh - (L.compact ? 10.0f : 14.0f);
    L.CB = L.CT + L.CH;
    L.needH = L.compact ? 318.0f : (L.wide ? 606.0f : 710.0f);
    return L;
}

ui::UiRect close_button_rect(const CharacterLayout& L) { return ui::xywh(L.R - 112.0f, L.m + 6.0f, 44, 44); }
ui::UiRect bag_button_rect(const CharacterLayout& L) { return ui::xywh(L.R - 176.0f, L.m + 6.0f, 58, 44); }

float character_zoom(bool touch, float height) { return touch ? std::min(std::max(height / 400.0f, 1.0f), 1.18f) : 1.0f; }

ui::UiRect sheet_rect(const CharacterLayout& L, float offset) {
    const float top = L.CT - offset;
    return ui::ltrb(L.cl, top, L.cl + L.LW, top + std::max(L.CH, kSheetHeight));
}
ui::UiRect sheet_pane_rect(const CharacterLayout& L) { return ui::xywh(L.cl, L.CT, L.LW, L.CH); }

ui::UiRect character_preview_rect(const ui::UiRect& s) {
    const float k = std::min(std::max(std::min((s.width - 20.0f) / 226.0f, (s.bottom - 72.0f - (s.top + 80.0f)) / 318.0f),
                                      kSlotScaleLeast),
                             kSlotScaleMost);
    return ui::xywh(s.left + 8.0f, s.top + 80.0f, s.width - 16.0f, std::max(k * 280.0f - 4.0f, 40.0f));
}
ui::UiRect badge_button_rect(const CharacterLayout& L, const ui::UiRect& s) {
    return ui::xywh(L.cl + 10.0f, s.top + 44.0f, L.LW - 20.0f, 32.0f);
}
ui::UiRect preview_button_rect(const CharacterLayout& L, const ui::UiRect& s) {
    return ui::xywh(L.cl + L.LW - 124.0f, s.bottom - 59.0f, 112.0f, 30.0f);
}

DetailLayout detail_layout(float W, float H) {
    DetailLayout d;
    d.PWd = std::min(W - 24.0f, 650.0f);
    d.PHd = std::min(H - 100.0f, 620.0f);
    d.left = (W - d.PWd) / 2.0f;
    d.top = (H - d.PHd) / 2.0f;
    d.right = d.left + d.PWd;
    d.bottom = d.top + d.PHd;
    d.bw = (d.PWd - 36.0f) / 2.0f;
    d.area = ui::xywh(d.left + 12.0f, d.top + 58.0f, d.PWd - 24.0f, d.PHd - 126.0f);
    d.unequip = ui::xywh(d.left + 12.0f, d.bottom - 56.0f, d.bw, 44.0f);
    d.close = ui::xywh(d.left + 24.0f + d.bw, d.bottom - 56.0f, d.bw, 44.0f);
    return d;
}

ScrollArea scroll_area(const CharacterLayout& L, const CharacterWindowState& cw, bool detail_open, float px) {
    if (detail_open) {
        const DetailLayout d = detail_layout(L.W, L.H);
        return {kDetailScroll, d.area, scroll_limit(cw.detail_tooltip_height - (d.PHd - 126.0f))};
    }
    const bool over_sheet = px >= L.cl && px <= L.cl + L.LW;
    if ((!L.wide && cw.attributes_tab) || (L.wide && !over_sheet)) {
        const float height = L.CH - (L.CH < L.needH ? 24.0f : 0.0f);
        return {kAttributeScroll, ui::xywh(L.RL, L.CT, L.RW, height), scroll_limit(L.needH - height)};
    }
    return {kSheetScroll, sheet_pane_rect(L), scroll_limit(kSheetHeight - L.CH)};
}

// -- Drawing --------------------------------------------------------------------------

void draw_character_window(ui::UiDrawList& out, const inven::InventoryUiState& ui, CharacterWindowState& cw,
                           const game::GameState& state, const CharacterDrawEnv& env, CharacterScratch& scratch,
                           std::uint32_t width, std::uint32_t height) {
    const float S = static_cast<float>(inven::inventory_side_width(state));
    const CharacterLayout L = character_layout(static_cast<float>(width), static_cast<float>(height), S);
    DrawCtx c{out, ui, cw, state, env, scratch, L};
    draw_frame(c);
    if (sheet_shown(L, cw)) draw_sheet(c);
    if (attributes_shown(L, cw)) draw_attribute_pane(c);
    if (const net::ItemRecord* item = selected_item(state, cw)) draw_detail_panel(c, *item);
    draw_notice_strip(c);
    if (cw.keypad_digits) draw_attribute_keypad(c);
    if (cw.badge_page) draw_badge_list(c);
}

// -- Input ----------------------------------------------------------------------------

namespace {

bool header_click(InputCtx& c) {
    const CharacterLayout& L = c.L;
    if (inside(close_button_rect(L), c.px, c.py)) {
        c.ui.character_open = false;
        c.cw.selected_slot.reset();
        return true;
    }
    if (sheet_shown(L, c.cw) && inside(sheet_pane_rect(L), c.px, c.py) && sheet_button_click(c)) return true;
    if (inside(bag_button_rect(L), c.px, c.py)) {
        if (L.S > 0 || (L.W > L.H && L.W >= kSideBySideWidth && !c.ui.touch_layout)) {
            c.ui.inventory_open = !c.ui.inventory_open;
        } else {
            c.ui.inventory_open = true;
            c.ui.character_open = false;
            c.ui.narrow_tab_character = false;
        }
        return true;
    }
    if (!L.wide && c.py >= L.m + 56.0f && c.py <= L.m + 100.0f) {
        const float tw = tab_width(L);
        if (c.px >= L.cl && c.px <= L.cl + tw) {
            c.cw.attributes_tab = false;
            return true;
        }
        if (c.px >= L.cl + L.cw / 2 && c.px <= L.cl + L.cw / 2 + tw) {
            c.cw.attributes_tab = true;
            return true;
        }
    }
    return false;
}

}  // namespace

void handle_character_window_input(inven::InventoryUiState& ui, CharacterWindowState& cw, game::GameState& state,
                                   net::NetSession& session, const ui::FrameInput& raw, std::uint32_t width,
                                   std::uint32_t height, CharacterScratch& scratch) {
    // The touch layout works in logical pixels of a zoomed window.
    const float zoom = character_zoom(state.settings.touch_layout, static_cast<float>(height));
    const ui::FrameInput in = zoom > 1.0f ? ui::unzoom_frame_input(raw, zoom) : raw;
    const auto logical = [zoom](std::uint32_t v) {
        return zoom > 1.0f ? std::max(std::round(static_cast<float>(v) / zoom), 1.0f) : static_cast<float>(v);
    };
    const float S = zoom > 1.0f ? 0.0f : static_cast<float>(inven::inventory_side_width(state));
    const CharacterLayout L = character_layout(logical(width), logical(height), S);
    InputCtx c{ui, cw, state, session, in, L, scratch, static_cast<float>(in.cursor[0]), static_cast<float>(in.cursor[1])};
    // 1-2. The modal overlays take the whole frame.
    if (cw.keypad_digits) return keypad_input(c);
    if (cw.badge_page) return badge_list_input(c);
    const bool pressed = ui::button_pressed(in.left);
    const bool released = ui::button_released(in.left);
    bool detail_open = selected_item(state, cw) != nullptr;
    // 3.
    if (pressed) {
        cw.repeat_state = kRepeatIdle;
        cw.repeat_fired = 0;
        if (!detail_open) attribute_press(c);
    }
    // 4.
    if (released && header_click(c)) {
        cw.drag_kind = kDragNone;
        cw.repeat_state = kRepeatIdle;
        return;
    }
    // 5.
    if (cw.selected_slot && !detail_open) cw.selected_slot.reset();
    detail_open = selected_item(state, cw) != nullptr;
    // 6.
    const ScrollArea area = scroll_area(L, cw, detail_open, c.px);
    if (inside(area.area, c.px, c.py)) {
        float& offset = cw.scroll[area.target];
        if (in.wheel != 0) offset = std::clamp(offset - kWheelStep * (in.wheel > 0 ? 1.0f : -1.0f), 0.0f, area.maximum);
        if (pressed) {
            cw.drag_target = area.target;
            cw.drag_x = c.px;
            cw.drag_y = c.py;
            cw.drag_offset = offset;
            cw.dragged = 0;
            cw.drag_kind = area.target == kSheetScroll &&
                                   inside(character_preview_rect(sheet_rect(L, cw.scroll[kSheetScroll])), c.px, c.py)
                               ? kDragTurn
                               : kDragScroll;
        }
    }
    // 7.
    if (ui::button_held(in.left) && !pressed) {
        if (cw.drag_kind != kDragNone) {
            const float dx = c.px - cw.drag_x, dy = c.py - cw.drag_y;
            if (std::abs(dx) + std::abs(dy) > kDragThreshold && !cw.dragged) {
                cw.dragged = 1;
                cw.repeat_state = kRepeatIdle;
            }
            if (cw.dragged) {
                if (cw.drag_kind == kDragTurn) {
                    cw.preview_turn += dx * kPreviewTurnPerPixel;
                    cw.drag_x = c.px;
                } else {
                    const ScrollArea dragged = scroll_area(L, cw, detail_open, cw.drag_target == kSheetScroll ? L.cl : L.RL + 1);
                    const float maximum = cw.drag_target == area.target ? area.maximum : dragged.maximum;
                    cw.scroll[cw.drag_target] = std::clamp(cw.drag_offset + cw.drag_y - c.py, 0.0f, maximum);
                }
            }
        }
        attribute_hold(c);
    }
    // 8.
    if (released) {
        cw.drag_kind = kDragNone;
        cw.repeat_state = kRepeatIdle;
        if (cw.repeat_fired) {
            cw.repeat_fired = 0;
            return;
        }
        if (cw.dragged) {
            cw.dragged = 0;
            return;
        }
        if (detail_open) {
            detail_panel_click(c);
            return;
        }
        if (sheet_slot_input(c, false)) return;
        attribute_click(c);
        return;
    }
    // 9.
    if (!detail_open && ui::button_pressed(in.right)) sheet_slot_input(c, true);
}

void run_character_clock(CharacterWindowState& cw, const game::GameState& state) { settle_pending_points(cw, state); }

}  // namespace vanto::character
