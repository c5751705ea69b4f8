#include "client/stage_frame.hpp"

#include <utility>
#include <vector>

#include "effect/play.hpp"
#include "game/codex.hpp"
#include "game/dispatch.hpp"
#include "game/duel.hpp"
#include "game/sinks.hpp"
#include "game/own_status.hpp"
#include "game/step.hpp"
#include "game/trade.hpp"

namespace vanto::client {

void StageWorld::dispatch(net::Event event) { game::dispatch_game_event(state_, std::move(event)); }

bool StageWorld::map_move_pending() const { return state_.pending_map_change.present == 1; }

void StageWorld::send_pending_report() { game::send_ride_confirmation(state_, session_); }

bool StageWorld::simple_characters() const { return state_.simple_characters; }

void StageWorld::apply_simple_characters(bool simple) {
    state_.simple_characters = simple;
    // Other players' records go with their effects; the server's next
    // updates make them again in the new mode.
    for (auto& [id, player] : state_.player_map)
        for (std::uint64_t effect_id : player.attached_effects) effect::remove_effects_of(state_.effects, effect_id);
    state_.player_map.clear();
}

void StageWorld::push_notice(std::string_view text, bool alert) {
    game::push_notice(state_.player_state.notices, std::nullopt, text, alert);
}

void StageWorld::world_update(const ui::FrameInput& input, std::uint32_t width, std::uint32_t height,
                              bool interface_has_input) {
    ++updates_;
    game::age_codex_marks(state_.codex, input.frame_time);
    game::handle_game_server_frame(state_, session_, input, static_cast<std::int32_t>(width),
                                   static_cast<std::int32_t>(height), interface_has_input);
}

StageFrame::StageFrame(game::GameState& state, net::NetSession& session, const StageFrameLoan& loan)
    : state_(state),
      session_(session),
      loan_(loan),
      world_(state, session),
      cards_(hud::CardDialogEnv{
          .texts = loan.texts,
          .feedback = &state.frame_feedback,
          .notice = [&state](std::string text, bool alert) {
              game::push_notice_owned(state.player_state.notices, std::nullopt, std::move(text), alert);
          },
          .entry = loan.entry,
          .requests = nullptr,
          .own_dead = [&state] { return state.own_actor.dead != 0; },
          .own_school = [&state] { return state.own_actor.school; }}),
      bindings_(hud::make_key_binding_list(state.settings.key_bindings)) {
    frame_.set_step(hud::InFrameSlot::card_dialogs, &cards_);
    frame_.set_key_binding([this](const ui::FrameInput& in) { return hud::apply_key_bindings(bindings_, in); });
    frame_.set_skill_bar_step([this](const ui::FrameInput& in, const hud::FramePass& pass) {
        const hud::HudView view{.touch_layout = pass.touch_layout, .saved = &state_.settings.hud_layout};
        return hud::run_skill_bar_step(view, nullptr, skill_bar_, in, pass.width, pass.height);
    });
    // The mouse camera turns only from a known last position: a reset one
    // makes the next frame take no turn.
    gestures_.on_reset([this] { state_.tick.previous_cursor = {-1, -1}; });
    frame_.connection_lost().connect([this] { cards_.reset(); });
    frame_.connection_lost().connect([this] { gestures_.cancel_pointer_gestures(state_.settings.touch_layout); });
    // Answers are timed on the clock the frame sends by.
    if (session.clock) state_.status.clock = session.clock;
    // A duel and a trade end with the connection that carried them.
    frame_.connection_lost().connect([this] {
        game::clear_duel_effects(state_);
        game::reset_trade_session(state_);
    });
}

hud::FrameResult StageFrame::run(const ui::FrameInput& input, std::uint32_t width, std::uint32_t height,
                                 ui::UiDrawList& out, bool map_loading) {
    const hud::FrameContext context{.session = session_,
                                    .world = world_,
                                    .clock = *session_.clock,
                                    .width = width,
                                    .height = height,
                                    .offline = state_.offline,
                                    .touch_layout = state_.settings.touch_layout,
                                    .overlay_mode = overlay_,
                                    .map_loading = map_loading,
                                    .character_simple_option = state_.settings.options.character_simple,
                                    .force_simple_characters = loan_.force_simple && *loan_.force_simple};
    last_ = frame_.update_game_frame(context, input, out);
    // A field probe that went out this frame is what the next answer measures.
    if (frame_.probe().sent != probes_seen_ && frame_.probe().last_sent)
        game::note_probe_sent(state_, *frame_.probe().last_sent);
    probes_seen_ = frame_.probe().sent;
    return last_;
}

}  // namespace vanto::client
