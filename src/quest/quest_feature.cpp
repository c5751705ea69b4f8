#include "quest/quest_feature.hpp"

#include "game/dispatch.hpp"
#include "game/feature.hpp"
#include "game/game_state.hpp"
#include "hud/client.hpp"
#include "net/npc_wire.hpp"
#include "quest/bus_travel.hpp"
#include "quest/npc_window_draw.hpp"
#include "hud/hud_panels.hpp"
#include "ui/input_gate.hpp"

namespace vanto::quest {

namespace {

using ui::GateEntry;

// The windows and states that keep the quest window from the input: another
// window takes the screen or the pointer.
bool journal_guarded(const ui::InputGate& g, std::uint32_t w, std::uint32_t h, bool touch) {
    if (ui::is_world_input_blocked(g, -1.0f, -1.0f, w, h)) return true;
    for (GateEntry e : {GateEntry::battle_pass, GateEntry::bag, GateEntry::character, GateEntry::party, GateEntry::friends,
                        GateEntry::inspect, GateEntry::club_modal, GateEntry::locker, GateEntry::chat_macro,
                        GateEntry::reward_box, GateEntry::style_card, GateEntry::wear_preview,
                        GateEntry::hud_layout_editor, GateEntry::gm_tool}) {
        if (g.is_open(e)) return true;
    }
    return touch && g.is_open(GateEntry::chat);
}

// The keys are the text entry's or a dialogue's: the quest key does nothing.
bool journal_modal(const ui::InputGate& g, const hud::FramePass& pass) {
    return pass.text_entry_active || g.is_open(GateEntry::npc_talk) || g.is_open(GateEntry::trade) ||
           g.is_open(GateEntry::incoming_request) || g.is_open(GateEntry::outgoing_request);
}

void on_travel_result(game::GameState& state, net::TravelResult& e) {
    if (QuestFeature* q = state.services.find<QuestFeature>()) show_travel_result(q->window(), state, e.code);
}

}  // namespace

// The quest step of the frame: the quest key, then the window's own input.
class QuestFeature::JournalStep final : public hud::FrameStep {
public:
    JournalStep(QuestFeature& feature, game::GameState& state, net::NetSession& session, hud::GameFrame& frame)
        : feature_(feature), state_(state), session_(session), frame_(frame) {}
    void run(hud::FramePass& pass) override {
        // The driver first: it plays on whatever the windows do.
        tick_auto_quest(feature_.auto_quest_, AutoQuestLinks{&feature_.window_}, state_, session_,
                        pass.main.frame_time);
        QuestWindowState& w = feature_.journal_;
        const ui::InputGate& gate = frame_.gate();
        if (journal_guarded(gate, pass.width, pass.height, pass.touch_layout)) {
            if (state_.own_actor.dead) w.open = false;  // the death screen's gate entry guards too
            w.press.reset();
            w.drag = QuestDragArea::none;
            w.dragging = false;
            return;
        }
        feature_.screen_ = {pass.width, pass.height};
        bool hide = false;
        if (journal_modal(gate, pass)) {
            feature_.tracker_.pressed = false;
        } else if (ui::key_pressed(frame_.key_bound(pass.main), kQuestKey)) {
            if (w.open) w.open = false;
            else feature_.open_journal(state_);
            hide = true;
        } else {
            const ui::FrameInput in = frame_.panel_input(
                hud::kQuestTrackerPanel, pass.touch_layout ? hud::select_active_pointer(pass.main) : pass.main);
            bool open_window = false, auto_button = false;
            hide = handle_quest_tracker_input(feature_.tracker_, feature_.tracker_rect(state_, pass.touch_layout), in,
                                              open_window, &auto_button);
            if (auto_button && state_.quests.tracked) feature_.toggle_auto_quest(state_, *state_.quests.tracked);
            if (open_window) {
                feature_.open_journal(state_);
                feature_.journal_.selected = state_.quests.tracked;
            }
        }
        if (w.open && !hide) {
            const ui::FrameInput in = pass.touch_layout ? hud::select_active_pointer(pass.main) : pass.main;
            QuestWindowOutcome outcome;
            hide = handle_quest_window_input(w, state_.quests, session_, in, pass.width, pass.height, pass.touch_layout,
                                             state_.own_actor.dead, &outcome);
            if (outcome.given_up && state_.quests.auto_quest == outcome.given_up)
                stop_auto_quest(feature_.auto_quest_, state_);
            if (outcome.auto_button) {
                const bool starts = state_.quests.auto_quest != outcome.auto_button;
                feature_.toggle_auto_quest(state_, *outcome.auto_button);
                if (starts && state_.quests.auto_quest == outcome.auto_button) w.open = false;
            }
        }
        // On the touch layout the open window's exclusive path takes the frame.
        if (hide && !(w.open && pass.touch_layout)) pass.consume(true);
    }

private:
    QuestFeature& feature_;
    game::GameState& state_;
    net::NetSession& session_;
    hud::GameFrame& frame_;
};

QuestFeature::QuestFeature(ui::FontCell* fonts) : fonts_(fonts) {}
QuestFeature::~QuestFeature() = default;

std::optional<ui::UiRect> QuestFeature::tracker_rect(const game::GameState& state, bool touch) const {
    const bool hidden = frame_ && ui::is_ui_capturing_input(frame_->gate(), screen_[0], screen_[1]);
    return quest_tracker_rect(state.quests, touch, hidden, screen_[0], screen_[1]);
}

void QuestFeature::open_journal(game::GameState& state) {
    open_quest_window(journal_, state.quests);
    if (menu_) menu_->state().open = false;
}

void QuestFeature::toggle_auto_quest(game::GameState& state, std::uint32_t quest_id) {
    if (state.quests.auto_quest == quest_id) stop_auto_quest(auto_quest_, state);
    else begin_auto_quest(auto_quest_, state, quest_id);
}

void QuestFeature::end_auto_quest(game::GameState& state) { end_auto_quest_silently(auto_quest_, state); }

void QuestFeature::attach(game::StageHost& host) {
    host.services().offer<game::NpcTalk>(this, name());
    host.services().offer<game::AutoQuestEnd>(this, name());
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
        draw_npc_service_window(window_, look, *fonts_, pass.width, pass.height, list, npc_texts_);
    });
    host.frame().gate().register_entry(
        ui::GateEntry::npc_talk,
        ui::GateHook{+[](const void* w) { return static_cast<const NpcServiceWindow*>(w)->window_open != 0; }, nullptr,
                     &window_});

    // The tracked-quest panel and the quest accept.
    frame_ = &host.frame();
    actions_.register_quest_accept(
        [](NpcServiceCall& call, std::uint64_t offer) { accept_quest(call.window, call.state, call.session, offer); });
    host.draw_slot(hud::DrawSlot::quest_prompts, [this, &state](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (!fonts_) return;
        if (const auto r = tracker_rect(state, pass.touch_layout)) draw_tracked_quest_panel(tracker_, state.quests, *fonts_, *r, list);
    });
    host.hud_providers().quest_tracker_rect = [this, &state] { return tracker_rect(state, state.settings.touch_layout); };

    // The quest window.
    journal_step_ = std::make_unique<JournalStep>(*this, state, session, host.frame());
    host.frame_step(hud::InFrameSlot::quest, journal_step_.get());
    const auto draw_journal = [this, &state](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (!fonts_) return;
        const QuestWindowView view{state.quests, state.logic ? &state.logic->items : nullptr, &state.player_state.skills};
        draw_quest_window(journal_, view, *fonts_, pass.width, pass.height, pass.touch_layout, list);
    };
    hud::ExclusiveWindow& path = host.frame().exclusive(hud::ExclusivePath::quest_journal);
    path.guard = [this](const hud::FramePass& pass) { return journal_.open && pass.touch_layout; };
    path.draw = draw_journal;
    path.companions = true;
    host.draw_slot(hud::DrawSlot::quest_journal, draw_journal);
    host.frame().gate().register_entry(
        ui::GateEntry::quest,
        ui::GateHook{+[](const void* w) { return static_cast<const QuestWindowState*>(w)->open; }, nullptr, &journal_});
}

void QuestFeature::link(game::StageHost& host) {
    flag_battle_ = host.services().find<CaptureFlagBattle>();
    menu_ = host.services().find<hud::GameMenu>();
    if (menu_) {
        game::GameState* state = &host.state();
        menu_->host().open[static_cast<std::size_t>(hud::MenuAction::quest)] = [this, state] { open_journal(*state); };
    }
}

void QuestFeature::connection_lost(game::GameState& state) {
    (void)state;
    close_npc_service_window(window_);
    window_.pending_since.reset();
    journal_ = QuestWindowState{};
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
