#include "automation/automation_panels.hpp"

#include "automation/hunt_panel.hpp"
#include "game/feature.hpp"
#include "game/game_state.hpp"
#include "hud/hud_panels.hpp"
#include "hud/client.hpp"
#include "hud/touch_routing.hpp"
#include "skill/skill.hpp"
#include "social/party_extent.hpp"

namespace vanto::automation {

PotionView AutomationPanels::potion_view(const game::GameState& state, bool touch) const {
    PotionView v;
    v.touch = touch;
    v.gate = gate_;
    if (loan_.hud_view) v.layout = hud::active_layout(loan_.hud_view());
    else v.layout = &state.settings.hud_layout;
    if (providers_ && providers_->party_display) v.party = providers_->party_display();
    return v;
}

void AutomationPanels::attach(game::StageHost& host) {
    game::GameState& state = host.state();
    hud::GameFrame& frame = host.frame();
    gate_ = &frame.gate();
    frame_ = &frame;
    providers_ = &host.hud_providers();
    host.input_slot(hud::InputSlot::auto_potion_panel, [this, &state](hud::FramePass& pass, const ui::FrameInput& in) {
        return update_auto_potion_panel(state, potion_, potion_view(state, pass.touch_layout), in, pass.width,
                                        pass.height);
    });
    host.draw_slot(hud::DrawSlot::auto_potion_low, [this, &state](const hud::FramePass& pass, ui::UiDrawList& list) {
        draw_auto_potion_window(state, potion_, potion_view(state, pass.touch_layout), loan_.fonts, pass.main.cursor,
                                list, pass.width, pass.height);
    });
    // The open window takes the whole screen.
    frame.gate().register_entry(
        ui::GateEntry::auto_potion,
        ui::GateHook{+[](const void* p) { return static_cast<const PotionPanelState*>(p)->window_open; }, nullptr,
                     &potion_});
    host.hud_providers().auto_potion_button = [this, &state]() -> std::optional<hud::RoundButton> {
        if (!loan_.screen_size) return std::nullopt;
        const auto [w, h] = loan_.screen_size();
        const PotionButtonPlace b = auto_potion_button_rect(potion_view(state, state.settings.touch_layout), w, h);
        return hud::RoundButton{{b.cx, b.cy}, b.r};
    };
    // A touch on the button or its label strip is the HUD's, never the world's.
    host.hit_shapes([this, &state](hud::HudHitTable& table, std::uint32_t w, std::uint32_t h) {
        if (potion_.window_open) return;
        const PotionButtonPlace b = auto_potion_button_rect(potion_view(state, true), w, h);
        table.add_circle(b.cx, b.cy, kPotionHitRadius * b.r);
        table.add_rect(ui::ltrb(b.cx, b.cy - b.r, b.cx + kPotionLabelStrip * b.r, b.cy + b.r));
    });
    // A touch on the AUTO or the stance circle is the HUD's.
    host.hit_shapes([this, &state](hud::HudHitTable& table, std::uint32_t w, std::uint32_t h) {
        if (state.auto_hunt.window_open) return;
        const HuntView v = hunt_view(state, true, w, h);
        const RoundPlace a = auto_button_circle(v.layout, w, h);
        const RoundPlace s = stance_button_circle(v.layout, w, h);
        table.add_circle(a.cx, a.cy, kAutoTouchReach * a.r);
        table.add_circle(s.cx, s.cy, kStanceTouchReach * s.r);
    });
    // The hunt's AUTO button and strip, the touch layout's stance button, and the ring.
    host.input_slot(hud::InputSlot::auto_hunt_buttons, [this, &state](hud::FramePass& pass, const ui::FrameInput& in) {
        return handle_auto_hunt_input(state, hunt_view(state, pass.touch_layout, pass.width, pass.height), in,
                                      pass.width, pass.height);
    });
    host.draw_slot(hud::DrawSlot::auto_hunt_low, [this, &state](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (hidden_by_windows()) return;
        draw_auto_hunt_panel(state, hunt_view(state, pass.touch_layout, pass.width, pass.height), loan_.fonts,
                             pass.main, list, pass.width, pass.height);
    });
    host.draw_slot(hud::DrawSlot::hunt_ring, [&state](const hud::FramePass& pass, ui::UiDrawList& list) {
        draw_hunt_radius_ring(state, list, pass.width, pass.height);
    });
    frame.gate().register_entry(
        ui::GateEntry::auto_hunt,
        ui::GateHook{+[](const void* h) { return static_cast<const game::AutoHuntState*>(h)->window_open; }, nullptr,
                     &state.auto_hunt});
    game::ServiceTable& services = host.services();
    services_ = &services;
    session_ = &host.session();
    services.offer<AutomationPanels>(this, name());
    services.offer<AutoPotionOpener>(this, name());
    services.join<game::GameWindows>(this, name());
}

void AutomationPanels::link(game::StageHost& host) {
    // The game menu's "Auto" entry shows "ON" while the hunt runs.
    hud::GameMenu* menu = host.services().find<hud::GameMenu>();
    if (!menu) return;
    game::GameState& state = host.state();
    menu->host().auto_hunt_running = [&state] { return state.auto_hunt.on; };
    // Its "Auto" entry opens the hunt's settings window.
    menu->host().open[static_cast<std::size_t>(hud::MenuAction::auto_hunt)] = [&state] {
        state.auto_hunt.window_open = true;
        state.auto_hunt.picker_open = false;
    };
}

HuntView AutomationPanels::hunt_view(const game::GameState& state, bool touch, std::uint32_t w, std::uint32_t h) {
    HuntView v;
    v.gate = gate_;
    v.touch = touch;
    v.session = session_;
    v.pk_held = frame_ && frame_->pk_hold() != 0;
    v.pk_mode = &pk_mode_;
    v.scratch = &hunt_scratch_;
    v.layout = loan_.hud_view ? hud::active_layout(loan_.hud_view()) : &state.settings.hud_layout;
    if (providers_ && providers_->party_display)
        if (const auto party = providers_->party_display()) v.party_top = party->slot.top;
    // Auto Make reads the skill bar's shown page first.
    if (services_)
        if (const skill::SkillFeature* skills = services_->find<skill::SkillFeature>()) v.tray_page = skills->state().ui.page;
    // With a target chosen the strip moves under the target panel and the
    // party display's rows, wherever the player placed the display.
    if (providers_ && providers_->target_panel_rect && state.target_marker.on != 0) {
        v.target_panel = providers_->target_panel_rect();
        const auto* party = services_ ? services_->find<social::PartyDisplayExtent>() : nullptr;
        if (v.target_panel && party && loan_.hud_view) v.party_bottom = party->party_display_bottom(state, loan_.hud_view(), w, h);
    }
    return v;
}

bool AutomationPanels::hidden_by_windows() const {
    return gate_ && (gate_->is_open(ui::GateEntry::bag) || gate_->is_open(ui::GateEntry::character) ||
                     gate_->is_open(ui::GateEntry::hud_layout_editor));
}

void AutomationPanels::close_game_windows(game::GameState& state) {
    potion_ = {};
    state.auto_hunt.window_open = false;
    state.auto_hunt.radius_popup_open = false;
}

}  // namespace vanto::automation
