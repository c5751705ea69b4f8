#include "battle/battle_feature.hpp"

#include <utility>

#include "battle/battle_feedback.hpp"
#include "battle/battle_requests.hpp"
#include "battle/battle_tick.hpp"
#include "battle/battle_hud.hpp"
#include "battle/competition_window.hpp"
#include "battle/match_panels.hpp"
#include "battle/pk_combo.hpp"
#include "game/feature.hpp"
#include "game/game_state.hpp"
#include "game/player_menu_places.hpp"
#include "hud/touch_routing.hpp"
#include "net/battle_wire.hpp"
#include "net/world_wire.hpp"
#include "social/party_extent.hpp"
#include "ui/input_gate.hpp"

namespace vanto::battle {

namespace battle_feature_detail {

BattleFeature* feature_of(game::GameState& state) { return state.services.find<BattleFeature>(); }

void on_zurodiv(game::GameState& state, net::ZurodivEvent& e) {
    if (BattleFeature* f = feature_of(state)) handle_zurodiv_feedback(state, f->state(), e);
}
void on_schoolwars(game::GameState& state, net::SchoolWarsEvent& e) {
    if (BattleFeature* f = feature_of(state)) handle_schoolwars_result(state, f->state(), e);
}
void on_ctf(game::GameState& state, net::CtfEvent& e) {
    if (BattleFeature* f = feature_of(state)) handle_ctf_feedback(state, f->state(), e);
}
void on_membership(game::GameState& state, net::BattleMembership& e) {
    if (BattleFeature* f = feature_of(state))
        handle_zurodiv_feedback(state, f->state(),
                                net::ZurodivEvent{net::zurodiv_event::Membership{e.zurodiv, e.school_wars, e.capture_flag},
                                                  nullptr});
}

// The dispatcher's Zurodiv messages: a creature that appears with its values
// is a player side of kind 0; the region land record carries nothing for the
// battlefields (its membership bytes come with 3027).
void on_zurodiv_message(BattleState& battle, game::GameState& state, const game::ZurodivMessage& m) {
    if (m.land || m.kind != 0) return;
    std::uint64_t extra_a = 0;
    for (std::size_t i = 0; i < 8; ++i) extra_a |= std::uint64_t{m.bytes[i]} << (8 * i);
    handle_zurodiv_feedback(
        state, battle, net::ZurodivEvent{net::zurodiv_event::PlayerSide{m.creature, 1, m.value16, 1, extra_a, m.value32}, nullptr});
}

}  // namespace battle_feature_detail

class BattleFeature::Tick final : public hud::FrameStep {
public:
    Tick(BattleFeature& feature, game::GameState& state, net::NetSession& session)
        : feature_(feature), state_(state), session_(session) {}
    void run(hud::FramePass& pass) override {
        const BattleLoan& loan = feature_.loan_;
        tick_battlefields(state_, feature_.battle_, session_,
                          BattleTickInput{pass.main.frame_time, pass.now, loan.channel ? loan.channel() : 0, loan.texts});
        update_ctf_markers(state_, feature_.battle_, feature_.markers_);
    }

private:
    BattleFeature& feature_;
    game::GameState& state_;
    net::NetSession& session_;
};

BattleFeature::BattleFeature() : BattleFeature(BattleLoan{}) {}
BattleFeature::BattleFeature(BattleLoan loan) : loan_(std::move(loan)) {}
BattleFeature::~BattleFeature() = default;

void BattleFeature::attach(game::StageHost& host) {
    namespace d = battle_feature_detail;
    game_ = &host.state();
    session_ = &host.session();
    game::GameEvents& events = host.events();
    events.rows.on<net::ZurodivEvent>(d::on_zurodiv);
    events.rows.on<net::SchoolWarsEvent>(d::on_schoolwars);
    events.rows.on<net::CtfEvent>(d::on_ctf);
    events.rows.on<net::BattleMembership>(d::on_membership);
    events.follow_up<&net::ZurodivEvent::follow_up>();
    events.follow_up<&net::SchoolWarsEvent::follow_up>();
    events.follow_up<&net::CtfEvent::follow_up>();
    events.hand_offs.zurodiv_feedback = [this](game::GameState& s, const game::ZurodivMessage& m) {
        d::on_zurodiv_message(battle_, s, m);
    };
    tick_ = std::make_unique<Tick>(*this, host.state(), host.session());
    host.frame_step(hud::InFrameSlot::battlefield, tick_.get());
    // The notify block's flags: the first is Zurodiv Wars' notify, the
    // second School Wars' or Capture the Flag's; Capture the Flag's counters
    // are its two teams' registered players.
    host.hud_providers().battlefield_notify = [this] {
        const CtfState& c = battle_.ctf;
        return hud::BattlefieldNotify{battle_.flags.notify != 0,
                                      battle_.schoolwars.notify_flag != 0 || c.notify_flag != 0, c.phase,
                                      c.team_player_counts[0], c.team_player_counts[1]};
    };
    // The ranking popups and the competition window share the window's frame
    // step, its path and its row: the popups' result turn, then the window's
    // steps (with the TOP 10 popup's turn among them); the window drawn under
    // the popups.
    popups_ = std::make_unique<PopupFrame>(host.state(), host.session(), battle_, loan_.fonts, loan_.config, loan_.texts);
    attach_competition_window(host);
    // The kill-streak banner.
    host.draw_slot(hud::DrawSlot::kill_streak, [this](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (loan_.config && game_) draw_pk_combo_banner(*game_, *loan_.config, pass.width, pass.height, list);
    });
    provider_ = [this] { return battlefield_status(); };
    game::ServiceTable& services = host.services();
    services.offer<BattleFeature>(this, name());
    services.offer<Battlefields>(this, name());
    services.offer<PopupFrame>(popups_.get(), name());
    services.offer<game::BattlefieldTeams>(this, name());
    services.offer<game::BattlefieldState>(this, name());
    services.offer<quest::CaptureFlagBattle>(this, name());
    services.offer<hud::BattlefieldProvider>(&provider_, name());
    services.offer<game::DuelNotices>(&duel_notices_, name());
    services.join<game::PlayerAppeared>(this, name());
}

std::optional<ui::UiRect> BattleFeature::notify_button(const hud::FramePass& pass) const {
    if (!loan_.hud_view) return std::nullopt;
    if (gate_ && ui::is_ui_capturing_input(*gate_, pass.width, pass.height)) return std::nullopt;
    return hud::hud_button_stack_rect(loan_.hud_view(), pass.width, pass.height);
}

// The window's steps: the battlefield input snapshot (a world the interface
// blocks gets neither wheel nor button unless a battlefield window is up),
// then the window's input with the TOP 10 popup's turn.
bool BattleFeature::window_input(hud::FramePass& pass, const PopupTop10& top10) {
    ui::FrameInput snapshot = pass.main;
    const bool battle_window_up = battle_.window.open != 0 || result_popup_open(battle_);
    if (pass.window_blocks_world && !battle_window_up) {
        snapshot.wheel = 0;
        snapshot.left = 0;
    }
    const bool took = handle_competition_input(
        *game_, battle_, *session_, config(),
        CompetitionInput{snapshot, pass.touch_layout, pass.width, pass.height, notify_button(pass), &top10});
    competition_took_ = took;
    return took;
}

void BattleFeature::attach_competition_window(game::StageHost& host) {
    game::GameState& state = host.state();
    gate_ = &host.frame().gate();
    popups_->set_window(
        [this](hud::FramePass& pass, const PopupTop10& top10) { return window_input(pass, top10); },
        [this, &state](const hud::FramePass& pass, ui::UiDrawList& list) {
            if (!loan_.fonts) return;
            draw_competition_window(state, battle_, CompetitionLook{*loan_.fonts, loan_.texts, config()},
                                    pass.touch_layout, pass.width, pass.height, list);
        });
    // The TOP 10 popups stand by the window where the player put it.
    popups_->set_window_anchor([this](std::uint32_t w, std::uint32_t h) {
        const CompetitionLayout l = competition_window_layout(w, h, false, battle_.window.saved_position);
        return WindowAnchor{l.window_rect, l.scale, l.font_size};
    });
    popups_->attach(host);
    // The screen is the battlefield's while a result popup is up, and while
    // the window took the pointer open on the touch layout.
    host.frame().exclusive(hud::ExclusivePath::battlefield).guard = [this](const hud::FramePass& pass) {
        return result_popup_open(battle_) || (competition_took_ && battle_.window.open != 0 && pass.touch_layout);
    };
    // The notify button, then the match panels under it in the same row.
    const hud::GameFrame* frame = &host.frame();
    host.draw_slot(hud::DrawSlot::battlefield_notify, [this, frame](const hud::FramePass& pass, ui::UiDrawList& list) {
        notify_drawn_ = false;
        if (!loan_.fonts) return;
        notify_drawn_ = draw_battlefield_hud(battle_, CompetitionLook{*loan_.fonts, loan_.texts, config()},
                                             pass.touch_layout, notify_button(pass), list);
        if (!game_) return;
        const hud::HudView view = loan_.hud_view ? loan_.hud_view() : hud::HudView{};
        const ui::HudInput in = hud::side_input(view);
        const PanelView v{.game = *game_,
                          .battle = battle_,
                          .fonts = *loan_.fonts,
                          .config = loan_.config,
                          .texts = loan_.texts,
                          .touch = pass.touch_layout,
                          .capturing = ui::is_ui_capturing_input(frame->gate(), pass.width, pass.height),
                          .hud = in,
                          .overlay_bottom = overlay_bottom(in, view, pass.width, pass.height),
                          .now = pass.now,
                          .width = pass.width,
                          .height = pass.height};
        draw_match_panels(v, list);
    });
    host.hud_providers().battlefield_button_shown = [this] { return notify_drawn_; };
    // A touch on the notify button is the HUD's, and every touch is the
    // window's while it is open on the touch layout.
    host.hit_shapes([this](hud::HudHitTable& table, std::uint32_t w, std::uint32_t h) {
        if (!loan_.hud_view) return;
        const hud::HudView view = loan_.hud_view();
        if (battle_.window.open != 0 && view.touch_layout) {
            table.add_rect(ui::xywh(0, 0, static_cast<float>(w), static_cast<float>(h)));
            return;
        }
        if (const auto r = hud::hud_button_stack_rect(view, w, h)) table.add_rect(*r);
    });
}

float BattleFeature::overlay_bottom(const ui::HudInput& in, const hud::HudView& view, std::uint32_t w,
                                   std::uint32_t h) {
    float party = 0;
    if (const auto* extent = game_->services.find<social::PartyDisplayExtent>())
        party = extent->party_display_bottom(*game_, view, w, h);
    // The HUD view carries no target: the selection is the game state's.
    ui::HudInput with_target = in;
    with_target.target_id = game_->input.selected_target.id;
    menu_rects_.clear();
    if (with_target.target_id != 0)
        if (auto* menu = game_->services.find<game::PlayerMenuPlaces>()) menu->player_menu_rects(w, h, menu_rects_);
    return ui::hud_overlay_bottom(with_target, party, menu_rects_);
}

void BattleFeature::map_changed(game::GameState& state) { clear_ctf_markers(state, markers_); }
void BattleFeature::connection_lost(game::GameState& state) { clear_ctf_markers(state, markers_); }

std::optional<hud::BattlefieldStatus> BattleFeature::battlefield_status() const {
    hud::BattlefieldStatus s;
    s.school_wars = battle_.flags.schoolwars_in_battle;
    s.capture_flag = battle_.flags.ctf_in_battle;
    s.zurodiv = battle_.flags.zurodiv_in_battle;
    s.school_wars_phase = battle_.schoolwars.phase;
    s.capture_flag_phase = battle_.ctf.phase;
    s.zurodiv_phase = battle_.zurodiv.phase;
    s.character_number = game_ ? own_battle_values(*game_).character_id : 0;
    return s;
}

game::BattlefieldFacts BattleFeature::battlefield_facts(const game::GameState&) const {
    game::BattlefieldFacts f;
    f.team_mode = battle_.flags.ctf_in_battle != 0;
    f.school_mode = battle_.flags.zurodiv_in_battle != 0 || battle_.flags.schoolwars_in_battle != 0;
    f.phase = battle_.zurodiv.phase;
    f.first_team = battle_.ctf.own_team;
    f.second_team = battle_.ctf.registered_team;
    return f;
}

std::optional<std::uint16_t> BattleFeature::battlefield_team(const game::GameState&, std::uint32_t player) const {
    const auto it = battle_.ctf.player_teams.find(player);
    if (it == battle_.ctf.player_teams.end()) return std::nullopt;
    return it->second;
}

bool BattleFeature::battlefield_running(const game::GameState&) const {
    return hud::battlefield_running(battlefield_status());
}

void BattleFeature::player_appeared(game::GameState& state, const net::PlayerRecord& record) {
    if (record.id == state.own_id || !record.battlefield || record.battlefield->flag == 0) return;
    const net::PlayerRecord::BattlefieldTail& t = *record.battlefield;
    handle_zurodiv_feedback(
        state, battle_,
        net::ZurodivEvent{net::zurodiv_event::PlayerSide{record.id, 1, record.school, 1, t.extra_a, t.extra_b}, nullptr});
}

std::uint32_t BattleFeature::capture_flag_phase(const game::GameState&) const { return battle_.ctf.phase; }

bool BattleFeature::team_carries_flag(const game::GameState&, std::uint32_t team) const {
    return team < battle_.ctf.flag_away.size() && battle_.ctf.flag_away[team] != 0;
}

std::array<std::uint32_t, 2> BattleFeature::own_flag_teams(const game::GameState&) const {
    return {battle_.ctf.own_team, battle_.ctf.registered_team};
}

}  // namespace vanto::battle
