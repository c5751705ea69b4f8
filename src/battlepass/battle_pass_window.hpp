#pragma once
// The battle pass window as a feature of the game stage: "Pass" in the game
// menu, a Battle Pass key used from the bag and a status asking for it open
// the window; while open it owns the frame's input and draws over the screen.
// The requests and the status stay the game feature's (game::BattlePassFeature);
// without it the window is never opened and sends nothing.
#include <functional>
#include <optional>

#include "battlepass/bonus_time.hpp"
#include "battlepass/view.hpp"
#include "game/stage_feature.hpp"
#include "game/movement.hpp"
#include "game/own_status.hpp"
#include "hud/hud.hpp"
#include "inven/inven.hpp"

namespace vanto::hud {
class GameMenu;
}

namespace vanto::battlepass {

// What the stage lends the window and the gauge.
struct BattlePassLoan {
    ui::FontCell* fonts = nullptr;             // none: nothing is drawn
    const data::GameTextTable* texts = nullptr;  // the in-game texts (the gauge's tooltip)
    const ui::UiConfig* config = nullptr;      // the gauge's images and places
    std::function<hud::HudView()> hud_view;    // the minimap block the gauge stands under
};

class BattlePassWindowFeature final : public game::StageFeature,
                                      public inven::BattlePassKey,
                                      public game::GameWindows,
                                      public game::BonusTimeEvents {
public:
    explicit BattlePassWindowFeature(BattlePassLoan loan = {}) : loan_(std::move(loan)), fonts_(loan_.fonts) {}
    std::string_view name() const override { return "battle pass window"; }
    void attach(game::StageHost& host) override;
    void link(game::StageHost& host) override;
    void connection_lost(game::GameState&) override { close(); }
    void leaving(game::GameState&) override { close(); }

    bool use_battle_pass_key(game::GameState& state, net::NetSession& session, std::uint16_t x,
                             std::uint16_t y) override;
    void close_game_windows(game::GameState&) override { close(); }
    void reset_death_screen(game::GameState&) override {}
    void apply_bonus_time_event(game::GameState& state, const net::BonusTimeNews& news, std::uint16_t level) override;

    // Closes the other windows and opens this one; the next step sends a check.
    void open_battle_pass_window(game::GameState& state);
    bool is_open() const { return pass_ && pass_->window_open; }
    BattlePassView& view() { return view_; }
    game::BattlePassState* pass() { return pass_; }
    const BonusTimeRates& bonus_rates() const { return rates_; }

private:
    void close();
    // The layout is fitted again on the next input step.
    void reopen();

    BattlePassLoan loan_;
    ui::FontCell* fonts_ = nullptr;
    const platform::Clock* clock_ = nullptr;
    BonusTimeRates rates_;
    game::BattlePassState* pass_ = nullptr;
    hud::GameMenu* menu_ = nullptr;
    BattlePassView view_;
    std::optional<platform::SteadyClock::time_point> started_;
};

}  // namespace vanto::battlepass
