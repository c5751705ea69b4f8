#include "quest/quest_feature.hpp"

#include "game/dispatch.hpp"
#include "game/game_state.hpp"
#include "net/npc_wire.hpp"
#include "quest/bus_travel.hpp"
#include "quest/npc_window_draw.hpp"
#include "ui/input_gate.hpp"

namespace vanto::quest {

namespace {

void on_travel_result(game::GameState& state, net::TravelResult& e) {
    if (QuestFeature* q = state.services.find<QuestFeature>()) show_travel_result(q->window(), state, e.code);
}

}  // namespace

void QuestFeature::attach(game::StageHost& host) {
    host.services().offer<game::NpcTalk>(this, name());
    host.services().offer<game::NpcDialogueStep>(this, name());
    host.services().offer<game::NpcQuestOffers>(this, name());
    host.services().offer<NpcServiceActions>(&actions_, name());
    host.services().offer<QuestFeature>(this, name());
    register_npc_core_actions(actions_);

    host.events().rows.on<net::TravelResult>(on_travel_result);

    game::GameState& state = host.state();
    net::NetSession& session = host.session();
    host.input_slot(hud::InputSlot::npc_service, [this, &state, &session](hud::FramePass& pass, const ui::FrameInput& in) {
        return update_npc_service_window(window_, state, session, in, pass.width, pass.height, links());
    });
    host.draw_slot(hud::DrawSlot::npc_service, [this, &state](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (!fonts_ || !window_.window_open) return;
        const NpcWindowLook look{state.npc_service_line, find_bus_ticket(state) != nullptr};
        draw_npc_service_window(window_, look, *fonts_, pass.width, pass.height, list);
    });
    host.frame().gate().register_entry(
        ui::GateEntry::npc_talk,
        ui::GateHook{+[](const void* w) { return static_cast<const NpcServiceWindow*>(w)->window_open != 0; }, nullptr,
                     &window_});
}

void QuestFeature::link(game::StageHost& host) { flag_battle_ = host.services().find<CaptureFlagBattle>(); }

void QuestFeature::connection_lost(game::GameState& state) {
    (void)state;
    close_npc_service_window(window_);
    window_.pending_since.reset();
}

void QuestFeature::run_npc_talk_action(game::GameState& state, net::NetSession& session) {
    begin_npc_approach(window_, state, session, links());
}

void QuestFeature::run_npc_dialogue_step(game::GameState& state, net::NetSession& session) {
    tick_npc_dialogue(window_, state, session, links());
}

void QuestFeature::rebuild_npc_quest_options(game::GameState& state) {
    if (window_.window_open) refresh_npc_quest_offers(window_, state);
}

}  // namespace vanto::quest
