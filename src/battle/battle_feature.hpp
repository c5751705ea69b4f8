#pragma once
// The battlefields as a feature of the game stage: it keeps the records of
// Zurodiv Wars, School Wars and Capture the Flag, applies the server's
// battlefield messages, runs the battlefield tick, and answers the
// neighbours' questions (the death screen's battlefield, the hostility
// rule's teams, the flag NPCs' battle, the HUD's notify flags).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "battle/battle.hpp"
#include "battle/battle_popup_step.hpp"
#include "battle/battle_state.hpp"
#include "game/dispatch.hpp"
#include "game/feature.hpp"
#include "game/hostility_facts.hpp"
#include "game/own_status.hpp"
#include "hud/death.hpp"
#include "quest/npc_service_window.hpp"

namespace vanto::data {
struct GameTextTable;
}
namespace vanto::ui {
class FontCell;
}

namespace vanto::battle {

// What the stage lends: the in-game texts (the tower names) and the
// client's current channel (none: channel 0).
struct BattleLoan {
    const data::GameTextTable* texts = nullptr;
    std::function<std::int32_t()> channel;
    ui::FontCell* fonts = nullptr;            // none: the popups are not shown
    const ui::UiConfig* config = nullptr;     // the popups' controls (none: their fallbacks)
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

    BattleState& state() { return battle_; }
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
    BattleState battle_;
    BattleLoan loan_;
    game::GameState* game_ = nullptr;
    net::NetSession* session_ = nullptr;
    hud::BattlefieldProvider provider_;
    std::unique_ptr<Tick> tick_;
};

}  // namespace vanto::battle
