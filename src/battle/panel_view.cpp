#include "battle/panel_view.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "math/saturate.hpp"
#include "ui/hud_pieces.hpp"

namespace vanto::battle {

float block_scale(const PanelView& v) {
    const float H = static_cast<float>(v.height);
    return v.touch ? std::clamp(H / 540.0f, 0.85f, 1.15f) : std::clamp(H / 820.0f, 0.9f, 1.2f);
}

ui::HudBlockLayout match_panel_rect(const PanelView& v) {
    ui::HudInput in = v.hud;
    in.touch = v.touch;
    in.war_notice = v.battle.flags.schoolwars_in_battle == 1;
    in.war_registration = v.battle.flags.ctf_in_battle == 1;
    return ui::hud_block_layout(in, v.width, v.height);
}

double blink_seconds(Instant now) { return std::chrono::duration<double>(now.time_since_epoch()).count(); }
double seconds_since(Instant now, Instant then) { return std::chrono::duration<double>(now - then).count(); }

ShortText<24> remaining_clock(float seconds) {
    const std::uint64_t s = math::saturate_cast<std::uint32_t>(seconds);
    return ShortText<24>("{:02}:{:02}", s / 60, s % 60);
}

std::optional<ui::UiRect> open_match_panel(const PanelView& v, std::uint8_t in_battle, ui::UiDrawList& list) {
    if (in_battle != 1 || v.capturing) return std::nullopt;
    const ui::HudBlockLayout block = match_panel_rect(v);
    if (block.kind == 0) return std::nullopt;
    const ui::UiRect& r = block.rect;
    ui::push_quad_command(list, r, kMatchPanelFill);
    ui::push_quad_command(list, ui::UiRect::from_xywh(r.left, r.top, r.width, 2), kMatchPanelTopLine);
    return r;
}

void draw_event_banner(const PanelView& v, const Banner& banner, ui::UiDrawList& list) {
    if (banner.text.empty()) return;
    ui::draw_fading_banner({v.touch, v.overlay_bottom}, v.fonts, v.width, v.height, list, banner.text, banner.colour,
                           static_cast<float>(seconds_since(v.now, banner.at)), text_size(v, kLargeText));
}

const ui::ControlCfg* picture(const PanelView& v, std::string_view id) {
    if (!v.config) return nullptr;
    const ui::ControlCfg* c = ui::find_ui_control(*v.config, id);
    return c && !c->texture.empty() ? c : nullptr;
}

bool draw_picture(const PanelView& v, ui::UiDrawList& list, std::string_view id, const ui::UiRect& rect) {
    const ui::ControlCfg* c = picture(v, id);
    if (!c) return false;
    ui::push_sprite_quad(list, c->texture, rect, c->texture_rect, 0xFFFFFFFFu);
    return true;
}

}  // namespace vanto::battle
