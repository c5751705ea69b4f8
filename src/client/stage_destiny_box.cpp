#include "client/stage_destiny_box.hpp"

#include <chrono>

#include "game/dispatch.hpp"
#include "game/game_state.hpp"
#include "game/hostility_facts.hpp"
#include "game/sinks.hpp"
#include "net/item_wire.hpp"
#include "net/world_wire.hpp"
#include "ui/input_gate.hpp"

namespace vanto::client {

hud::DestinyBoxView DestinyBoxFeature::view(std::uint32_t w, std::uint32_t h) {
    const game::GameState& s = state();
    const ui::InputGate& gate = stage_.frame().gate();
    using E = ui::GateEntry;
    hud::DestinyBoxView v;
    v.blocking = gate.is_open(E::character) || gate.is_open(E::bag) || gate.is_open(E::skill) ||
                 gate.is_open(E::settings) || gate.is_open(E::npc_shop) || gate.is_open(E::npc_talk) ||
                 gate.is_open(E::trade) || gate.is_open(E::incoming_request);
    v.request_pending = gate.is_open(E::outgoing_request);
    v.pet_present = s.own_pet.has_value();
    v.touch = s.settings.touch_layout;
    v.buff_icons = hud::layout_buff_icons(stage_.hud_view(), w, h).rect;
    const game::PartyFacts party = game::party_facts(s);
    v.in_party = party.in_party();
    v.leader_id = party.master_id;
    v.own_id = s.own_id;
    return v;
}

void DestinyBoxFeature::advance(platform::SteadyClock::time_point now) {
    if (last_ && now > *last_) hud::advance_destiny_box(box_, std::chrono::duration<float>(now - *last_).count());
    if (!last_ || now > *last_) last_ = now;
}

void DestinyBoxFeature::draw(const hud::FramePass& pass, ui::UiDrawList& list) {
    advance(pass.now);
    if (!loan().fonts) return;
    hud::draw_destiny_box(list, loan().config, *loan().fonts, box_, state().destiny_box_pickup,
                          view(pass.width, pass.height), pass.width, pass.height);
}

void DestinyBoxFeature::attach(game::StageHost& host) {
    host.services().offer<inven::DestinyBoxWindow>(this, name());
    host.services().offer<DestinyBoxFeature>(this, name());
    host.services().offer<hud::DestinyBoxRecord>(this, name());
    host.events().rows.on<net::BoxPickupEvent>(+[](game::GameState& s, net::BoxPickupEvent& e) {
        DestinyBoxFeature* self = s.services.find<DestinyBoxFeature>();
        if (!self || !hud::destiny_box_kind(e.kind)) return;
        hud::DestinyBoxState& b = self->box_;
        b.active_kind = e.kind;
        b.remaining = e.remaining;
        b.total = e.total;
        b.banner_kind = e.kind;
        b.banner_time = 0;
        b.after_kind = e.kind;
        b.after_flag = e.after_image;
    });
    net::NetSession& session = host.session();
    host.input_slot(hud::InputSlot::destiny_box, [this, &session](hud::FramePass& pass, const ui::FrameInput& in) {
        advance(pass.now);
        game::GameState& s = state();
        const hud::DestinyBoxInput r =
            hud::handle_destiny_box_input(box_, s.destiny_box_pickup, view(pass.width, pass.height), in, pass.width,
                                          pass.height);
        switch (r.action) {
        case hud::DestinyBoxAction::opened: stage_.gestures().cancel_pointer_gestures(s.settings.touch_layout); break;
        case hud::DestinyBoxAction::send_flip:
            if (!s.offline) net::send_qbox_toggle(session, s.destiny_box_pickup);
            break;
        case hud::DestinyBoxAction::leader_only:
            game::push_notice(s.player_state.notices, std::nullopt, hud::kLeaderOnlyText, true);
            break;
        default: break;
        }
        return r.took;
    });
    // The frame draws this row low while the window is closed and high (row
    // 50) while it is open, by the gate's answer.
    host.draw_slot(hud::DrawSlot::destiny_box_low,
                   [this](const hud::FramePass& pass, ui::UiDrawList& list) { draw(pass, list); });
    host.frame().gate().register_entry(
        ui::GateEntry::destiny_box,
        ui::GateHook{+[](const void* b) { return static_cast<const hud::DestinyBoxState*>(b)->open != 0; }, nullptr, &box_});
    host.hit_shapes([this](hud::HudHitTable& table, std::uint32_t w, std::uint32_t h) {
        const hud::DestinyBoxView v = view(w, h);
        if (box_.open != 0) table.add_rect(ui::UiRect::from_xywh(0, 0, static_cast<float>(w), static_cast<float>(h)));
        else if (!v.blocking && !v.request_pending) table.add_rect(hud::destiny_box_button_rect(v, w, h));
    });
}

void DestinyBoxFeature::link(game::StageHost& host) {
    hud::GameMenu* menu = host.services().find<hud::GameMenu>();
    if (!menu) return;
    menu->host().close[static_cast<std::size_t>(hud::MenuWindow::destiny_box)] = [this] { box_.open = 0; };
}

}  // namespace vanto::client
