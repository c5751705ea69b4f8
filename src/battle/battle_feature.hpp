#pragma once
// The battlefields as a feature of the game stage: it keeps the records of
// Zurodiv Wars, School Wars and Capture the Flag, applies the server's
// battlefield messages, runs the battlefield tick, and answers the
// neighbours' questions (the death screen's battlefield, the hostility
// rule's teams, the flag NPCs' battle, the HUD's notify flags). Its
// competition window and the HUD's notify button that opens it are the
// player's side of the battlefields (battle/competition_window.hpp).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "battle/battle.hpp"
#include "battle/battle_popup_step.hpp"
#include "battle/battle_state.hpp"
#include "battle/ctf_markers.hpp"
#include "battle/duel_notices.hpp"
#include "game/dispatch.hpp"
#include "game/stage_feature.hpp"
#include "game/hostility_facts.hpp"
#include "game/own_status.hpp"
#include "hud/death.hpp"
#include "hud/hud.hpp"
#include "ui/cfg.hpp"
#include "quest/npc_service_window.hpp"

namespace vanto::data {
struct GameTextTable;
}
namespace vanto::ui {
class FontCell;
}

namespace vanto::battle {

// What the stage lends: the in-game texts (the tower names and the
// competition window's words), the client's current channel (none: channel
// 0), the interface fonts (none: the window, the popups and the match panels
// take input but draw nothing), the interface controls (none: every control
// takes its built-in place) and the HUD's view (the notify button's place and
// the HUD the panels sit under).
struct BattleLoan {
    const data::GameTextTable* texts = nullptr;
    std::function<std::int32_t()> channel;
    ui::FontCell* fonts = nullptr;            // none: the window, the popups and the panels are not shown
    const ui::UiConfig* config = nullptr;     // the controls (none: their built-in places)
    std::function<hud::HudView()> hud_view;   // the notify button's place, the HUD under the panels
};

class BattleFeature final : public game::StageFeature,
                            public Battlefields,
                            public game::BattlefieldTeams,
                            public game::BattlefieldState,
                            public game::PlayerAppeared,
                            public quest::CaptureFlagBattle {
public:
    BattleFeature();
    explicit BattleFeature(BattleLoan loan);
    ~BattleFeature() override;
    std::string_view name() const override { return "battle"; }
    // The battlefield rows and follow-ups, the Zurodiv hand-off, the tick's
    // frame step, the HUD's notify flags and the services.
    void attach(game::StageHost& host) override;
    // The Capture the Flag marker effects stop with the connection and the map.
    void map_changed(game::GameState& state) override;
    void connection_lost(game::GameState& state) override;

    BattleState& state() { return battle_; }
    const CtfMarkers& ctf_markers() const { return markers_; }
    const BattleState& state() const { return battle_; }
    net::NetSession* session() const { return session_; }

    const ZurodivState& zurodiv() const override { return battle_.zurodiv; }
    const SchoolWarsState& schoolwars() const override { return battle_.schoolwars; }
    const CtfState& ctf() const override { return battle_.ctf; }
    const BattleFlags& flags() const override { return battle_.flags; }
    const CompetitionWindowState& competition_window() const override { return battle_.window; }

    game::BattlefieldFacts battlefield_facts(const game::GameState& state) const override;
    std::optional<std::uint16_t> battlefield_team(const game::GameState& state, std::uint32_t player) const override;
    bool battlefield_running(const game::GameState& state) const override;
    // Another player's record with the battlefield flag gives its school and
    // its two values to Zurodiv Wars.
    void player_appeared(game::GameState& state, const net::PlayerRecord& record) override;
    std::uint32_t capture_flag_phase(const game::GameState& state) const override;
    bool team_carries_flag(const game::GameState& state, std::uint32_t team) const override;
    std::array<std::uint32_t, 2> own_flag_teams(const game::GameState& state) const override;

    // The death screen's and the target panel's view of the battlefields.
    std::optional<hud::BattlefieldStatus> battlefield_status() const;

private:
    class Tick;
    std::unique_ptr<PopupFrame> popups_;
    // The notify button's place this frame (none: not shown).
    std::optional<ui::UiRect> notify_button(const hud::FramePass& pass) const;
    // The window's input step between the popups' and its drawing under theirs.
    bool window_input(hud::FramePass& pass, const PopupTop10& top10);
    void attach_competition_window(game::StageHost& host);
    // The lowest edge of the top-left overlays (the party display's rows and
    // the target's player-menu entries, from their owners' services) this frame.
    float overlay_bottom(const ui::HudInput& in, const hud::HudView& view, std::uint32_t w, std::uint32_t h);
    const ui::UiConfig& config() const { return loan_.config ? *loan_.config : empty_config_; }
    BattleState battle_;
    BattleLoan loan_;
    game::GameState* game_ = nullptr;
    net::NetSession* session_ = nullptr;
    hud::BattlefieldProvider provider_;
    DuelNoticeService duel_notices_;
    CtfMarkers markers_;
    std::unique_ptr<Tick> tick_;
    ui::UiConfig empty_config_;
    const ui::InputGate* gate_ = nullptr;
    // The window's step took the pointer this frame (the exclusive path asks).
    bool competition_took_ = false;
    bool notify_drawn_ = false;
    std::vector<ui::UiRect> menu_rects_;  // kept so a frame reuses its storage
};

}  // namespace vanto::battle
