#pragma once
// The own character's automation as a feature of the game stage: the
// automatic hunt, the standalone automatic potion and the quick slots'
// shortcut keys in the in-game step, and the row of the server's quick-slot
// values. It keeps the shortcut assignment waiting for the server and the bag
// item the player holds; the hunt's and the potion's settings and counters
// stay in the game state, where the HUD and the settings windows read them.
#include <string_view>

#include "game/auto_potion.hpp"
#include "game/stage_feature.hpp"
#include "game/step.hpp"

namespace vanto::game {

class AutomationFeature final : public StageFeature, public AutomationStep {
public:
    std::string_view name() const override { return "automation"; }
    // Registers the row and offers the step and the shortcuts.
    void attach(StageHost& host) override;

    void run_automation(GameState& state, net::NetSession& session, const ui::FrameInput& input, float dt,
                        bool interface_took_pointer) override;
    void run_shortcut_step(GameState& state, net::NetSession& session, const ui::FrameInput& input,
                           float dt) override;

    Shortcuts& shortcuts() { return shortcuts_; }

private:
    Shortcuts shortcuts_;
};

}  // namespace vanto::game
