#include "automation/hunt_panel.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "automation/hunt_window.hpp"
#include "game/auto_hunt.hpp"
#include "game/game_state.hpp"
#include "game/step.hpp"
#include "game/world_input.hpp"
#include "hud/hud_panel.hpp"
#include "skill/skillui/touch_hud.hpp"
#include "render/camera.hpp"
#include "skill/ground_decal.hpp"
#include "ui/draw_format.hpp"
#include "ui/hud_layouts.hpp"
#include "ui/ui_icons.hpp"
#include "ui/ui_shapes.hpp"
#include "ui/ui_text_fit.hpp"
#include "ui/window_text.hpp"

namespace vanto::automation {

namespace hunt_panel_detail {

constexpr std::uint32_t kGold = 0xFFD5B479;
constexpr std::uint32_t kPale = 0xFFE9E4D8;
constexpr float kStripTopShare = 0.115f;
constexpr float kStripMinTop = 70;
constexpr float kRingShadowGrow = 1.2f;
constexpr float kStripGap = 8;
// The status line starts 26 in and stops 30 short of the settings button.
constexpr float kStatusLeft = 26;
constexpr float kStatusMargin = 30;

bool inside(const ui::UiRect& r, const ui::FrameInput& in) {
    return ui::rect_contains_inclusive(r, in.cursor[0], in.cursor[1]);
}

constexpr float kTouchStripBase = 480;
constexpr float kHoldRingShow = 0.15f;
constexpr int kHoldRingSegments = 24;

RoundPlace touch_circle(const settings::HudLayout* layout, std::uint32_t w, std::uint32_t h, std::size_t which) {
    const ui::UiRect box = hud::touch_button_boxes(hud::TouchButtonSources{true, layout, {}, {}}, w, h)[which];
    return {box.left + box.width / 2, box.top + box.height / 2, box.width / 2};
}

bool within(const RoundPlace& c, const ui::FrameInput& in, float reach) {
    return std::hypot(static_cast<float>(in.cursor[0]) - c.cx, static_cast<float>(in.cursor[1]) - c.cy) <= reach * c.r;
}

// The stance button: flips the stance and tells the server (3031); taken
// and ignored while dead.
bool stance_input(game::GameState& state, const HuntView& view, const ui::FrameInput& in, std::uint32_t w,
                  std::uint32_t h) {
    if (!within(stance_button_circle(view.layout, w, h), in, kStanceTouchReach)) return false;
    if (!ui::button_released(in.left)) return ui::button_pressed(in.left) || ui::button_held(in.left);
    if (state.own_actor.dead != 0) return true;
    state.own_actor.run_mode ^= 1;
    if (view.session) game::send_action_state(state, *view.session);
    game::push_notice(state.player_state.notices, std::nullopt,
                      state.own_actor.run_mode ? "Idle stance" : "Battle stance", false);
    return true;
}

// The PK button flips the player's PK switch on a click; a press on it is
// taken until then.
bool pk_input(game::GameState& state, const HuntView& view, const ui::FrameInput& in) {
    if (!ui::button_released(in.left)) return ui::button_pressed(in.left) || ui::button_held(in.left);
    if (!view.pk_mode) return true;
    bool& pk = *view.pk_mode;
    pk = !pk;
    game::push_notice(state.player_state.notices, std::nullopt, pk ? "PK mode ON" : "PK mode OFF", false);
    return true;
}

HuntStrip strip_of(const HuntView& view, std::uint32_t w, std::uint32_t h) {
    return view.touch ? touch_hunt_strip(w, h, view.target_panel, view.party_top, view.party_bottom)
                      : auto_hunt_button_rects(w, h, view.target_panel, view.party_bottom);
}

// Below both the target panel and the party display's rows.
float strip_top_under_target(const ui::UiRect& target_panel, float party_bottom) {
    return std::max(party_bottom + kStripGap, target_panel.bottom) + kStripGap;
}

void draw_pointer_button(const game::GameState& state, ui::FontCell* fonts, const ui::FrameInput& in,
                         ui::UiDrawList& list, std::uint32_t w);
void draw_pk_button(const game::GameState& state, const HuntView& view, ui::FontCell* fonts,
                    const ui::FrameInput& in, ui::UiDrawList& list, std::uint32_t w);
void draw_touch_buttons(const game::GameState& state, const HuntView& view, ui::FontCell* fonts,
                        ui::UiDrawList& list, std::uint32_t w, std::uint32_t h);
void draw_strip(const game::GameState& state, const HuntStrip& s, ui::FontCell* fonts, ui::UiDrawList& list);

void open_window(game::AutoHuntState& hunt) {
    hunt.window_open = true;
    hunt.picker_open = false;
}

}  // namespace hunt_panel_detail

HuntButtons auto_hunt_buttons(std::uint32_t w) {
    const ui::UiRect pk = ui::auto_hunt_panel_layout(w);
    const float d = pk.height;
    const ui::UiRect auto_button = ui::UiRect::from_xywh(pk.left - 6 - 1.5f * d, pk.top, 1.5f * d, d);
    return {auto_button, pk};
}

HuntStrip auto_hunt_button_rects(std::uint32_t w, std::uint32_t h, const std::optional<ui::UiRect>& target_panel,
                                 float party_bottom) {
    using namespace hunt_panel_detail;
    const float fw = static_cast<float>(w);
    const float width = std::min(fw - 16, kStripWidth);
    const float left = std::floor((fw - width) / 2);
    const float top = target_panel ? strip_top_under_target(*target_panel, party_bottom)
                                   : std::max(kStripTopShare * static_cast<float>(h), kStripMinTop);
    HuntStrip s;
    s.strip = ui::UiRect::from_xywh(left, top, width, kStripHeight);
    const float t = kStripButton;
    s.stop = ui::UiRect::from_xywh(s.strip.right - t - 4, top + 4, t, t);
    s.settings = ui::UiRect::from_xywh(s.stop.left - t - 4, top + 4, t, t);
    return s;
}

// The strip's first line, "AUTO · " and the status, shortened with "…" to
// the room between the dot's column and the settings button (less a margin).
static float strip_status_room(const HuntStrip& s) {
    using namespace hunt_panel_detail;
    const float c = s.strip.height / kStripHeight;
    return std::max(0.0f, s.settings.left - kStatusMargin * c - (s.strip.left + kStatusLeft * c));
}

RoundPlace auto_button_circle(const settings::HudLayout* layout, std::uint32_t w, std::uint32_t h) {
    return hunt_panel_detail::touch_circle(layout, w, h, 0);
}

RoundPlace stance_button_circle(const settings::HudLayout* layout, std::uint32_t w, std::uint32_t h) {
    return hunt_panel_detail::touch_circle(layout, w, h, 1);
}

HuntStrip touch_hunt_strip(std::uint32_t w, std::uint32_t h, const std::optional<ui::UiRect>& target_panel,
                           std::optional<float> party_top, float party_bottom) {
    using namespace hunt_panel_detail;
    const float m = std::clamp(static_cast<float>(h) / kTouchStripBase, 0.8f, 1.4f);
    const float fw = static_cast<float>(w);
    const float width = std::min(fw - 16, kStripWidth * m);
    const float left = std::floor((fw - width) / 2);
    const float top = target_panel ? strip_top_under_target(*target_panel, party_bottom)
                                   : party_top.value_or(std::max(kStripTopShare * static_cast<float>(h), kStripMinTop));
    HuntStrip s;
    s.strip = ui::UiRect::from_xywh(left, top, width, kStripHeight * m);
    const float t = kStripButton * m;
    s.stop = ui::UiRect::from_xywh(s.strip.right - t - 4 * m, top + 4 * m, t, t);
    s.settings = ui::UiRect::from_xywh(s.stop.left - t - 4 * m, top + 4 * m, t, t);
    return s;
}

bool handle_auto_hunt_input(game::GameState& state, const HuntView& view, const ui::FrameInput& in, std::uint32_t w,
                            std::uint32_t h) {
    using namespace hunt_panel_detail;
    game::AutoHuntState& hunt = state.auto_hunt;
    const HuntWindowView window{view.touch, view.tray_page, view.scratch};
    if (hunt.window_open) return handle_auto_hunt_window_input(state, window, in, w, h);
    if (view.gate && ui::is_world_input_blocked(*view.gate, static_cast<float>(in.cursor[0]),
                                                static_cast<float>(in.cursor[1]), w, h)) {
        hunt.button_state = kPressNone;
        return false;
    }
    bool on_auto = false;
    if (view.touch) {
        if (stance_input(state, view, in, w, h)) return true;
        on_auto = within(auto_button_circle(view.layout, w, h), in, kAutoTouchReach);
    } else {
        const HuntButtons b = auto_hunt_buttons(w);
        if (inside(b.pk_button, in)) return pk_input(state, view, in);
        on_auto = inside(b.auto_button, in);
    }
    const bool click = ui::button_released(in.left);
    if (!view.touch && on_auto && ui::button_released(in.right)) {
        game::toggle_auto_hunt(state, view.tray_page);
        return true;
    }
    if (ui::button_pressed(in.left)) {
        hunt.button_state = on_auto ? kPressOnAuto : kPressElsewhere;
        hunt.button_timer = 0;
    }
    if (hunt.button_state == kPressOnAuto) {
        if (hunt.button_timer >= kAutoHoldSeconds) {
            hunt.button_state = kPressNone;
            game::toggle_auto_hunt(state, view.tray_page);
        } else if (click) {
            // A short click opens the settings window.
            hunt.button_state = kPressNone;
            if (on_auto) open_window(hunt);
        }
        return true;
    }
    if (click) hunt.button_state = kPressNone;
    if (!hunt.on) return false;
    const HuntStrip s = strip_of(view, w, h);
    if (!inside(s.strip, in)) return false;
    if (click && inside(s.stop, in))
        game::stop_auto_hunt(state);
    else if (click)
        open_window(hunt);
    return true;
}

void draw_auto_hunt_panel(const game::GameState& state, const HuntView& view, ui::FontCell* fonts,
                          const ui::FrameInput& in, ui::UiDrawList& list, std::uint32_t w, std::uint32_t h) {
    using namespace hunt_panel_detail;
    const game::AutoHuntState& hunt = state.auto_hunt;
    const HuntWindowView window{view.touch, view.tray_page, view.scratch};
    if (hunt.window_open && hunt.radius_popup_open) {
        draw_radius_popup(state, fonts, list, w, h);
        return;
    }
    if (view.touch)
        draw_touch_buttons(state, view, fonts, list, w, h);
    else {
        draw_pk_button(state, view, fonts, in, list, w);
        draw_pointer_button(state, fonts, in, list, w);
    }
    if (hunt.window_open) {
        draw_auto_hunt_window(state, window, fonts, list, w, h);
        return;
    }
    if (!hunt.on) return;
    draw_strip(state, strip_of(view, w, h), fonts, list);
}

namespace hunt_panel_detail {

void draw_pointer_button(const game::GameState& state, ui::FontCell* fonts, const ui::FrameInput& in,
                         ui::UiDrawList& list, std::uint32_t w) {
    const game::AutoHuntState& hunt = state.auto_hunt;
    const HuntButtons b = auto_hunt_buttons(w);
    const ui::UiRect& a = b.auto_button;
    const std::uint32_t cell = hunt.on ? 10 : inside(a, in) ? 12 : 11;
    ui::draw_slot_atlas_cell(list, cell, a, 0xFFFFFFFF);
    if (hunt.on) {
        const float progress = 0.8f * hunt.running_time - std::floor(0.8f * hunt.running_time);
        ui::push_quad_command(list, ui::UiRect::from_xywh(a.left + 2, a.bottom - 3, (a.width - 4) * progress, 2),
                              0xFFC83A32);
    }
    if (fonts) {
        const float cx = a.left + a.width / 2;
        ui::draw_hunt_panel_text(list, *fonts, 9, cx, a.top + 7 - 4, hunt.on ? kGold : kPale, "AUTO");
        ui::draw_hunt_panel_text(list, *fonts, 8, cx, a.top + a.height / 2 + 5 - 4, hunt.on ? 0xFF6CD46A : 0xFFA8ACAC,
                                 hunt.on ? "ON" : "OFF");
    }
}

void draw_pk_button(const game::GameState& state, const HuntView& view, ui::FontCell* fonts,
                    const ui::FrameInput& in, ui::UiDrawList& list, std::uint32_t w) {
    const ui::UiRect pk = auto_hunt_buttons(w).pk_button;
    const bool on = (view.pk_mode && *view.pk_mode) || view.pk_held;
    const bool hovered = inside(pk, in);
    ui::draw_slot_atlas_cell(list, 0, pk, 0xFFFFFFFF);
    if (on) ui::draw_slot_atlas_cell(list, 8, pk, 0xFFFF6A60);
    else if (hovered) ui::draw_slot_atlas_cell(list, 9, pk, 0xFFFFFFFF);
    ui::push_hud_flat_icon(list, pk.left + pk.width / 2, pk.top + pk.height / 2, 0.72f * pk.height,
                           on ? 0xFFFF8A80 : 0xE6FFFFFF);
    if (!fonts) return;
    ui::draw_hunt_panel_text(list, *fonts, 8, pk.left + pk.width / 2, pk.bottom + 2, on ? 0xFFFF746A : 0xFFF0F0F0,
                             on ? "PK ON" : "PK");
    if (!hovered || state.auto_hunt.window_open) return;
    const std::size_t style = ui::game_text_style(*fonts, 9);
    const float tw = ui::measure_window_text(*fonts, style, kPkTooltip).width;
    const ui::UiRect tip = ui::UiRect::from_xywh(pk.left, pk.bottom + 16, tw + 14, 20);
    ui::push_bordered_rect(list, tip, 0xE0101418, 0xFF6A6F78);
    ui::push_styled_text(list, kPkTooltip, style, tip.left + 7, tip.top + 3, 0xFFFFFFFF);
}

void draw_touch_buttons(const game::GameState& state, const HuntView& view, ui::FontCell* fonts,
                        ui::UiDrawList& list, std::uint32_t w, std::uint32_t h) {
    if (!fonts) return;
    const game::AutoHuntState& hunt = state.auto_hunt;
    const bool idle = state.own_actor.run_mode != 0;
    const RoundPlace st = stance_button_circle(view.layout, w, h);
    skill::draw_flat_hud_button(list, *fonts, idle ? 7 : 6, st.cx, st.cy, st.r, idle ? "Idle" : "Battle", 0xF2FFFFFF,
                                idle ? 0xFF9CE8C8 : 0xFFFFA888, false);
    const RoundPlace a = auto_button_circle(view.layout, w, h);
    const bool held = hunt.button_state == kPressOnAuto;
    skill::draw_flat_hud_button(list, *fonts, 5, a.cx, a.cy, a.r, hunt.on ? "ON" : "OFF",
                                hunt.on ? 0xFFFFE7A8 : 0xF2FFFFFF, hunt.on ? 0xFF6CD46A : 0xFFF0F0F0, held);
    if (!held) return;
    // The hold ring fills as the press nears its switch.
    const float p = std::min(2 * hunt.button_timer, 1.0f);
    if (!(p > kHoldRingShow)) return;
    const int shown = static_cast<int>(std::floor(kHoldRingSegments * p));
    const float ring = a.r + 5;
    constexpr float kPi = 3.14159265f;
    for (int i = 0; i < shown; ++i) {
        const float a0 = static_cast<float>(i) / kHoldRingSegments * 2 * kPi - kPi / 2;
        const float a1 = a0 + 15.0f * kPi / 180.0f;
        const float x0 = a.cx + ring * std::cos(a0), y0 = a.cy + ring * std::sin(a0);
        const float x1 = a.cx + ring * std::cos(a1), y1 = a.cy + ring * std::sin(a1);
        const float len = std::hypot(x1 - x0, y1 - y0);
        ui::push_rotated_sprite(list, "", (x0 + x1) / 2, (y0 + y1) / 2, len, 3, std::atan2(y1 - y0, x1 - x0),
                                ui::UiRect::from_xywh(0, 0, 1, 1), 0xFFFFFFFF);
    }
}

void draw_strip(const game::GameState& state, const HuntStrip& s, ui::FontCell* fonts, ui::UiDrawList& list) {
    const game::AutoHuntState& hunt = state.auto_hunt;
    const float c = s.strip.height / kStripHeight;  // the touch layout's scale
    ui::push_bordered_rect(list, s.strip, 0xE00E1014, kGold);
    const float pulse = std::clamp((0.55f + 0.45f * std::sin(4 * hunt.running_time)) * 255.0f, 0.0f, 255.0f);
    const std::uint32_t rgb = hunt.pause_timer > 0 ? 0xFFC04Au : 0x6CD46Au;
    ui::push_circle_segments(list, "", s.strip.left + 13 * c, s.strip.top + 13 * c, 5 * c, std::nullopt,
                             (static_cast<std::uint32_t>(pulse) << 24) | rgb);
    ui::push_bordered_rect(list, s.settings, 0xFF1C1F24, 0xFF514532);
    for (float at : {0.3f, 0.5f, 0.7f})
        ui::push_quad_command(list,
                              ui::UiRect::from_xywh(s.settings.left + 0.25f * s.settings.width,
                                                    s.settings.top + at * s.settings.height - 1,
                                                    0.5f * s.settings.width, 2 * c),
                              kPale);
    ui::push_bordered_rect(list, s.stop, 0xFF3A1614, 0xFFE25A4E);
    const float inset = 0.3f * s.stop.width;
    ui::push_quad_command(list, ui::ltrb(s.stop.left + inset, s.stop.top + inset, s.stop.right - inset,
                                         s.stop.bottom - inset),
                          0xFFFFFFFF);
    if (!fonts) return;
    const auto seconds = static_cast<std::uint32_t>(hunt.running_time);
    const auto size = static_cast<std::uint32_t>(std::clamp(std::round(9 * c), 9.0f, 13.0f));
    const ui::DrawString status = ui::format_draw_string("AUTO \u00B7 {}", state.settings.auto_hunt.status);
    ui::draw_potion_text(list, *fonts, size, s.strip.left + kStatusLeft * c, s.strip.top + 5 * c + 6, 0xFFFFFFFF,
                         ui::ellipsize_text(*fonts, size, status.view(), strip_status_room(s)).view(), false);
    ui::draw_potion_text(list, *fonts, size - 1, s.strip.left + kStatusLeft * c, s.strip.top + 22 * c + 6, 0xD0E9E4D8,
                         ui::format_draw_string("{:02}:{:02}  \u00B7  {} kills", seconds / 60, seconds % 60, hunt.kills).view(),
                         false);
}

}  // namespace hunt_panel_detail

void draw_hunt_radius_ring(const game::GameState& state, ui::UiDrawList& list, std::uint32_t w, std::uint32_t h) {
    using namespace hunt_panel_detail;
    const game::AutoHuntState& hunt = state.auto_hunt;
    const bool stay = state.settings.auto_hunt.settings.stay;
    if (!hunt.window_open && !(hunt.on && stay)) return;
    const math::Vec3 centre = hunt.on ? hunt.centre : state.own_actor.position;
    const auto radius = static_cast<float>(state.settings.auto_hunt.settings.radius);
    const math::Mat4 vp = render::camera_view_projection(game::game_camera_inputs(state), w, h);
    const auto fw = static_cast<float>(w);
    const auto fh = static_cast<float>(h);
    skill::draw_ground_decal(state, list, vp, fw, fh, centre, radius + kRingShadowGrow, "@auto-radius.png", 0x70000000,
                             0);
    skill::draw_ground_decal(state, list, vp, fw, fh, centre, radius, "@auto-radius.png", 0xF09CE4FF, 0);
}

}  // namespace vanto::automation
