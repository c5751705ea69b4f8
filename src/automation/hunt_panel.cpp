#include "automation/hunt_panel.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "automation/hunt_window.hpp"
#include "game/auto_hunt.hpp"
#include "game/world_input.hpp"
#include "render/camera.hpp"
#include "skill/ground_decal.hpp"
#include "ui/hud_layouts.hpp"
#include "ui/ui_icons.hpp"
#include "ui/ui_shapes.hpp"
#include "ui/window_text.hpp"

namespace vanto::automation {

namespace hunt_panel_detail {

constexpr std::uint32_t kGold = 0xFFD5B479;
constexpr std::uint32_t kPale = 0xFFE9E4D8;
constexpr float kStripTopShare = 0.115f;
constexpr float kStripMinTop = 70;
constexpr float kRingShadowGrow = 1.2f;

bool inside(const ui::UiRect& r, const ui::FrameInput& in) {
    return ui::rect_contains_inclusive(r, in.cursor[0], in.cursor[1]);
}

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

HuntStrip auto_hunt_button_rects(std::uint32_t w, std::uint32_t h, const std::optional<ui::UiRect>& target_panel) {
    using namespace hunt_panel_detail;
    const float fw = static_cast<float>(w);
    const float width = std::min(fw - 16, kStripWidth);
    const float left = std::floor((fw - width) / 2);
    const float top = target_panel ? target_panel->bottom + 8
                                   : std::max(kStripTopShare * static_cast<float>(h), kStripMinTop);
    HuntStrip s;
    s.strip = ui::UiRect::from_xywh(left, top, width, kStripHeight);
    const float t = kStripButton;
    s.stop = ui::UiRect::from_xywh(s.strip.right - t - 4, top + 4, t, t);
    s.settings = ui::UiRect::from_xywh(s.stop.left - t - 4, top + 4, t, t);
    return s;
}

bool handle_auto_hunt_input(game::GameState& state, const HuntView& view, const ui::FrameInput& in, std::uint32_t w,
                            std::uint32_t h) {
    using namespace hunt_panel_detail;
    game::AutoHuntState& hunt = state.auto_hunt;
    const HuntWindowView window{view.touch, view.tray_page};
    if (hunt.window_open) return handle_auto_hunt_window_input(state, window, in, w, h);
    if (view.gate && ui::is_world_input_blocked(*view.gate, static_cast<float>(in.cursor[0]),
                                                static_cast<float>(in.cursor[1]), w, h)) {
        hunt.button_state = kPressNone;
        return false;
    }
    const HuntButtons b = auto_hunt_buttons(w);
    const bool on_auto = inside(b.auto_button, in);
    const bool click = ui::button_released(in.left);
    if (on_auto && ui::button_released(in.right)) {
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
    const HuntStrip s = auto_hunt_button_rects(w, h, view.target_panel);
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
    const HuntWindowView window{view.touch, view.tray_page};
    if (hunt.window_open && hunt.radius_popup_open) {
        draw_radius_popup(state, fonts, list, w, h);
        return;
    }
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
    if (hunt.window_open) {
        draw_auto_hunt_window(state, window, fonts, list, w, h);
        return;
    }
    if (!hunt.on) return;
    const HuntStrip s = auto_hunt_button_rects(w, h, view.target_panel);
    ui::push_bordered_rect(list, s.strip, 0xE00E1014, kGold);
    const float pulse = std::clamp((0.55f + 0.45f * std::sin(4 * hunt.running_time)) * 255.0f, 0.0f, 255.0f);
    const std::uint32_t rgb = hunt.pause_timer > 0 ? 0xFFC04Au : 0x6CD46Au;
    ui::push_circle_segments(list, "", s.strip.left + 13, s.strip.top + 13, 5, std::nullopt,
                             (static_cast<std::uint32_t>(pulse) << 24) | rgb);
    ui::push_bordered_rect(list, s.settings, 0xFF1C1F24, 0xFF514532);
    for (float at : {0.3f, 0.5f, 0.7f})
        ui::push_quad_command(list,
                              ui::UiRect::from_xywh(s.settings.left + 0.25f * s.settings.width,
                                                    s.settings.top + at * s.settings.height - 1,
                                                    0.5f * s.settings.width, 2),
                              kPale);
    ui::push_bordered_rect(list, s.stop, 0xFF3A1614, 0xFFE25A4E);
    const float inset = 0.3f * s.stop.width;
    ui::push_quad_command(list, ui::ltrb(s.stop.left + inset, s.stop.top + inset, s.stop.right - inset,
                                         s.stop.bottom - inset),
                          0xFFFFFFFF);
    if (!fonts) return;
    const auto seconds = static_cast<std::uint32_t>(hunt.running_time);
    ui::draw_potion_text(list, *fonts, 9, s.strip.left + 26, s.strip.top + 5 + 6, 0xFFFFFFFF,
                         fmt::format("AUTO \u00B7 {}", state.settings.auto_hunt.status), false);
    ui::draw_potion_text(list, *fonts, 8, s.strip.left + 26, s.strip.top + 22 + 6, 0xD0E9E4D8,
                         fmt::format("{:02}:{:02}  \u00B7  {} kills", seconds / 60, seconds % 60, hunt.kills), false);
}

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
