#include "social/social_state.hpp"

#include <algorithm>

#include "game/feature.hpp"
#include "game/game_state.hpp"
#include "hud/client.hpp"
#include "social/duel_modal.hpp"
#include "social/request_modal.hpp"
#include "social/trade_actions.hpp"
#include "social/trade_room.hpp"
#include "social/trade_window.hpp"
#include "ui/input_gate.hpp"

namespace vanto::social {

void reset_trade_window(SocialState& social) { social = SocialState{}; }

void TradeRoom::on_trade_offer_updated(game::GameState& state) { social::on_trade_offer_updated(state, social_); }

void TradeRoom::on_trade_opened(game::GameState&) {
    reset_trade_window(social_);
    social_.window.review_countdown = kReviewTime;
}

void TradeRoom::on_trade_ended(game::GameState&) { reset_trade_window(social_); }

void TradeRoom::tick(game::GameState&, float dt) {
    social_.window.review_countdown = std::max(0.0f, social_.window.review_countdown - dt);
}

bool TradeRoom::social_busy(const game::GameState& state) const {
    const game::TradeSession& s = state.tick.trade.session;
    return s.request_box.has_value() || s.duel_box.has_value();
}

bool TradeRoom::request_prompt_showing(const game::GameState& state) const {
    return request_modal_shown(state) || duel_modal_shown(state);
}

bool TradeRoom::duel_setting_up(const game::GameState& state) const { return duel_modal_shown(state); }

void TradeRoom::duel_challenge(game::GameState& state, std::uint32_t target, std::string_view name) {
    if (!session_) return;
    SocialContext c{state, *session_, social_, state.services.find<hud::TargetMemory>()};
    open_duel_challenge(c, target, name);
}

void attach_trade(game::StageHost& host, TradeRoom& room, TradeLook look) {
    game::GameState& state = host.state();
    net::NetSession& session = host.session();
    room.session_ = &session;
    room.state_ = &state;
    host.input_slot(hud::InputSlot::trade, [&room, &state, &session](hud::FramePass& pass, const ui::FrameInput& in) {
        SocialContext c{state, session, room.social(), state.services.find<hud::TargetMemory>()};
        return update_trade_window(c, in, pass.width, pass.height);
    });
    host.draw_slot(hud::DrawSlot::social, [&room, &state, look](const hud::FramePass& pass, ui::UiDrawList& list) {
        draw_social_windows(list, state, room.social(), SocialLook{look.config, look.texts, look.fonts}, pass.width,
                            pass.height);
    });
    // The keypad's digits are text, not the game's keys.
    host.hud_providers().text_entry = [&room, &state] {
        return state.tick.trade.active && room.social().window.gold_keypad_open;
    };
    ui::InputGate& gate = host.frame().gate();
    gate.register_entry(ui::GateEntry::trade,
                        ui::GateHook{+[](const void* s) { return static_cast<const game::GameState*>(s)->tick.trade.active != 0; },
                                     nullptr, &state});
    gate.register_entry(ui::GateEntry::incoming_request,
                        ui::GateHook{+[](const void* r) {
                                         const auto& room = *static_cast<const TradeRoom*>(r);
                                         const game::GameState& s = *room.state_of();
                                         return request_modal_shown(s) ||
                                                (duel_modal_shown(s) && !room.social().duel.challenging);
                                     },
                                     nullptr, &room});
    gate.register_entry(ui::GateEntry::outgoing_request,
                        ui::GateHook{+[](const void* r) {
                                         const auto& room = *static_cast<const TradeRoom*>(r);
                                         return duel_challenging(*room.state_of(), room.social());
                                     },
                                     nullptr, &room});
    host.services().offer<game::TradeWindow>(&room, "social");
    host.services().offer<game::SocialBusy>(&room, "social");
    host.services().offer<game::DuelSetup>(&room, "social");
    host.services().join<game::RequestPrompts>(&room, "social");
}

}  // namespace vanto::social
