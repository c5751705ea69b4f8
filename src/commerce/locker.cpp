#include "commerce/locker.hpp"

#include "commerce/locker/view/locker_input.hpp"
#include "commerce/locker/view/locker_window.hpp"
#include "game/feature.hpp"
#include "hud/client.hpp"
#include "ui/input_gate.hpp"
#include "game/dispatch.hpp"
#include "game/game_state.hpp"
#include "game/hostility_facts.hpp"
#include "game/purchase.hpp"
#include "game/sinks.hpp"
#include "ui/edit_state.hpp"
#include "ui/edit_state_wipe.hpp"
#include "net/session.hpp"
#include "platform/secret.hpp"
#include "quest/npc_service_menu.hpp"
#include "quest/npc_talk_data.hpp"

namespace vanto::commerce {

void LockerFeature::show_amount_dialog(game::GameState& state, std::uint32_t purpose, std::string_view digits) {
    locker_.dialog_purpose = purpose;
    locker_.dialog_tab = 0;
    locker_.dialog_x = 0;
    locker_.dialog_y = 0;
    platform::wipe(locker_.amount_text);
    locker_.amount_text = std::string(digits);
    // The pointer layout reads the dialog's digits from the shared entry.
    if (!entry_ || state.settings.touch_layout) return;
    if (state.chat.editing) game::stop_chat_editing(state.chat, *entry_);
    ui::edit_state_wipe(*entry_);
    ui::edit_state_set_text(*entry_, digits);
    entry_->active = true;
}

bool run_locker_background(Locker& l, net::NetSession& session) {
    LockerState& s = l.s;
    if (!s.open()) return false;
    if (game::hostility_pass(l.state).own.busy != 0 || (!l.state.offline && !net::field_open(session))) {
        close_locker(l, session);
        return true;
    }
    if (s.contents_requested == 1) {
        s.contents_requested = 0;
        request_locker_contents(l, session);
    }
    if (l.hold.rolled_back == 1) {
        l.hold.rolled_back = 0;
        return_held_item(l, session);
    }
    check_locker_pending(l, session);
    run_locker_hold(l, session);
    if (l.hold.message_shown && l.now() - l.hold.message_since > kLockerStatusTime) {
        l.hold.message.clear();
        l.hold.message_shown = 0;
    }
    return true;
}

Locker LockerFeature::bind(game::GameState& state) {
    game::PurchaseFeature* purchases = state.services.find<game::PurchaseFeature>();
    return Locker{state, locker_, purchases ? purchases->locker_move() : own_move_};
}

void LockerFeature::attach(game::StageHost& host) {
    session_ = &host.session();
    locker_ = LockerState{};
    host.events().rows.on<net::LockerEvent>(+[](game::GameState& s, net::LockerEvent& e) {
        if (LockerFeature* f = s.services.find<LockerFeature>()) {
            Locker l = f->bind(s);
            handle_locker_feedback(l, e);
        }
    });
    game::GameState& state = host.state();
    net::NetSession& session = host.session();
    host.input_slot(hud::InputSlot::locker, [this, &state, &session](hud::FramePass& pass, const ui::FrameInput& in) {
        Locker l = bind(state);
        LockerInputEnv env{l, session, entry_, pass.touch_layout};
        return update_locker(env, in, pass.width, pass.height);
    });
    hud::ExclusiveWindow& path = host.frame().exclusive(hud::ExclusivePath::locker);
    path.guard = [this](const hud::FramePass&) { return locker_.open(); };
    path.draw = [this, &state](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (!fonts_) return;
        Locker l = bind(state);
        const LockerDrawEnv env{state, locker_, l.hold, *fonts_, texts_, spinner_.seconds(pass.now),
                                pass.touch_layout, pass.width, pass.height, &tips_, &tip_cache_};
        ui::UiDrawList drawn = draw_locker_window(env);
        list.insert(list.end(), std::make_move_iterator(drawn.begin()), std::make_move_iterator(drawn.end()));
    };
    host.frame().gate().register_entry(
        ui::GateEntry::locker,
        ui::GateHook{+[](const void* p) { return static_cast<const LockerState*>(p)->open(); }, nullptr, &locker_});
    host.services().offer<LockerFeature>(this, "commerce");
    host.services().offer<inven::LockerCards>(this, "commerce");
    host.services().offer<ui::LockerKeypadField>(this, "commerce");
}

void LockerFeature::link(game::StageHost& host) {
    quest::NpcServiceActions* actions = host.services().find<quest::NpcServiceActions>();
    if (!actions) return;
    actions->register_action(quest::kServiceLocker, [this](quest::NpcServiceCall& c) {
        Locker l = bind(c.state);
        open_locker(l, c.session, c.npc_id);
    });
}

void LockerFeature::close(game::GameState& state) {
    if (!session_) return;
    Locker l = bind(state);
    close_locker(l, *session_);
}

void LockerFeature::map_changed(game::GameState& state) { close(state); }
void LockerFeature::connection_lost(game::GameState& state) { close(state); }
void LockerFeature::leaving(game::GameState&) {
    platform::wipe(locker_.amount_text);
    locker_ = LockerState{};
    tip_cache_ = LockerTooltipCache{};
}

bool LockerFeature::keypad_open() const {
    return locker_.opener == kLockerOpen && locker_.dialog_purpose != kNoLockerDialog;
}

void LockerFeature::open_locker_by_item_kind1(game::GameState& state, net::NetSession& session, std::uint16_t x,
                                              std::uint16_t y) {
    Locker l = bind(state);
    commerce::open_locker_by_item_kind1(l, session, x, y);
}
void LockerFeature::open_locker_by_item_kind2(game::GameState& state, net::NetSession& session, std::uint16_t x,
                                              std::uint16_t y) {
    Locker l = bind(state);
    commerce::open_locker_by_item_kind2(l, session, x, y);
}

}  // namespace vanto::commerce
