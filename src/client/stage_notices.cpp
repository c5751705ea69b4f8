#include "client/stage_notices.hpp"

#include <algorithm>
#include <cmath>

#include "data/game_text.hpp"
#include "game/duel.hpp"
#include "hud/hud_panels.hpp"
#include "ui/font.hpp"
#include "ui/hud_pieces.hpp"
#include "ui/input_gate.hpp"
#include "ui/ui_text_fit.hpp"
#include "ui/window_text.hpp"

namespace vanto::client {

namespace {
std::uint32_t alpha_byte(float f) { return f <= 0 ? 0u : static_cast<std::uint32_t>(std::floor(std::min(f, 1.0f) * 255)); }
std::uint32_t with_alpha(std::uint32_t rgb, std::uint32_t a) { return (a << 24) | (rgb & 0xFFFFFFu); }
}  // namespace

AlertBanner alert_banner(const std::deque<game::NoticeEntry>& on_screen) {
    for (auto it = on_screen.rbegin(); it != on_screen.rend(); ++it)
        if (it->payload.empty() && it->alert && it->age < kAlertBannerLife)
            return {&*it, std::clamp((kAlertBannerLife - it->age) * 2, 0.0f, 1.0f), it->text};
    return {};
}

void draw_alert_banner(ui::UiDrawList& list, ui::FontCell& fonts, const AlertBanner& banner, bool touch_layout,
                       std::uint32_t w, std::uint32_t h) {
    if (!banner.entry) return;
    const std::size_t style = ui::game_text_style(fonts, touch_layout ? 12 : 11);
    const ui::TextExtent size = ui::measure_window_text(fonts, style, banner.text);
    const float x = std::floor(static_cast<float>(w) / 2 - size.width / 2 - 12);
    const float y = std::floor((touch_layout ? 0.30f : 0.26f) * static_cast<float>(h));
    const float f = banner.fade;
    ui::push_quad_command(list, ui::UiRect::from_xywh(x, y, size.width + 24, size.height + 8),
                          with_alpha(0x070708u, static_cast<std::uint32_t>(std::floor(200 * f))));
    ui::push_quad_command(list, ui::UiRect::from_xywh(x, y, size.width + 24, 1), with_alpha(0x961A1Au, alpha_byte(f)));
    list.push_back(ui::TextCmd{ui::DrawString(banner.text), style, x + 12, y + 4, with_alpha(0xFF9A87u, alpha_byte(f))});
}

void NoticesFeature::attach(game::StageHost& host) {
    host.draw_slot(hud::DrawSlot::notice_panel, [this](const hud::FramePass& pass, ui::UiDrawList& list) {
        ui::FontCell* fonts = stage_.loan().fonts;
        if (!fonts) return;
        // Hidden while the game menu or the settings window is open.
        const ui::InputGate& gate = stage_.frame().gate();
        if (gate.is_open(ui::GateEntry::game_menu) || gate.is_open(ui::GateEntry::settings)) return;
        AlertBanner banner = alert_banner(stage_.state().player_state.notices.on_screen);
        // A notice that carries only its key (the crafting answers) shows the key's text.
        const data::GameTextTable* texts = stage_.loan().texts;
        if (banner.entry && banner.entry->tag && banner.entry->text == *banner.entry->tag && texts) {
            const auto it = texts->entries.find(*banner.entry->tag);
            if (it != texts->entries.end() && !it->second.empty() && !it->second.front().empty())
                banner.text = it->second.front();
        }
        draw_alert_banner(list, *fonts, banner, pass.touch_layout, pass.width, pass.height);
    });
    host.draw_slot(hud::DrawSlot::duel_banner, [this](const hud::FramePass& pass, ui::UiDrawList& list) {
        ui::FontCell* fonts = stage_.loan().fonts;
        if (!fonts) return;
        const game::GameState& s = stage_.state();
        // The level-up banner while the tick keeps its flag.
        if (s.tick.banner_flag != 0) {
            const ui::LevelUpState up{.shown = true,
                                      .elapsed = s.tick.banner_elapsed,
                                      .level = s.status.banner_level,
                                      .stat_points = s.stat_points,
                                      .skill_points = static_cast<std::uint32_t>(std::max(s.skill_points, 0))};
            ui::draw_level_up_banner(list, up, *fonts, pass.width, pass.height);
        }
        // The duel's picture (a count or a result, which outlives the duel),
        // its countdown, its clock and the boundary warning.
        refresh_duel_hud(s);
        if ((duel_hud_.duel || duel_hud_.image) && stage_.loan().config)
            ui::draw_duel_hud(list, duel_hud_, *stage_.loan().config, *fonts, pass.width, pass.height);
    });
}

void NoticesFeature::refresh_duel_hud(const game::GameState& s) {
    // The picture's key is copied only when it changes.
    if (const auto* countdown = s.services.find<game::DuelCountdown>(); countdown && countdown->count_sound) {
        const game::DuelCountSound& p = *countdown->count_sound;
        if (!duel_hud_.image || duel_hud_.image->control != p.name) duel_hud_.image = ui::DuelImage{p.name};
        duel_hud_.image->shown = p.elapsed;
        duel_hud_.image->duration = p.duration;
    } else {
        duel_hud_.image.reset();
    }
    if (!s.tick.duel) {
        duel_hud_.duel.reset();
        duel_opponent_ = 0;
        return;
    }
    const game::DuelRecord& d = *s.tick.duel;
    // A new duel (another opponent, or none shown before) makes the record anew.
    if (!duel_hud_.duel || duel_opponent_ != d.opponent_id || duel_hud_.duel->opponent != d.opponent_name) {
        duel_hud_.duel = ui::DuelState{.opponent = d.opponent_name};
        duel_opponent_ = d.opponent_id;
    }
    ui::DuelState& duel = *duel_hud_.duel;
    duel.running = d.fight_running;
    duel.elapsed = d.fight_time;
    duel.countdown = d.countdown;
    duel.boundary.reset();
    if (d.ring_shown) duel.boundary = ui::DuelBoundary{{d.centre.x, d.centre.y, d.centre.z}, d.radius};
    duel_hud_.player = {s.own_actor.position.x, s.own_actor.position.y, s.own_actor.position.z};
}

}  // namespace vanto::client
