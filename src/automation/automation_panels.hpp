#pragma once
// The automation's HUD pieces and windows as a feature of the game stage: the
// automatic potion's round button and its window. It keeps the windows' open
// states; the settings they edit stay in the game state, where the automation
// step reads them.
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "automation/hunt_panel.hpp"
#include "automation/hunt_window.hpp"
#include "automation/potion_panel.hpp"
#include "game/stage_feature.hpp"
#include "game/movement.hpp"

namespace vanto::hud {
class GameFrame;
}
namespace vanto::game {
class ServiceTable;
}

namespace vanto::ui {
class FontCell;
}

namespace vanto::automation {

// Opens the automatic potion's window: the settings window's "Auto Potion"
// row reaches it through the stage's services.
class AutoPotionOpener {
public:
    virtual ~AutoPotionOpener() = default;
    virtual void open_auto_potion_window() = 0;
};

// What the stage lends the panels: the interface fonts (none: no texts), this
// frame's interface size and the HUD's view (layout, party display anchor).
struct AutomationLoan {
    ui::FontCell* fonts = nullptr;
    std::function<std::array<std::uint32_t, 2>()> screen_size;
    std::function<hud::HudView()> hud_view;
};

class AutomationPanels final : public game::StageFeature, public game::GameWindows, public AutoPotionOpener {
public:
    AutomationPanels() = default;
    explicit AutomationPanels(AutomationLoan loan) : loan_(std::move(loan)) {}
    std::string_view name() const override { return "automation panels"; }
    void attach(game::StageHost& host) override;
    void link(game::StageHost& host) override;

    void close_game_windows(game::GameState& state) override;
    void reset_death_screen(game::GameState& state) override { (void)state; }
    void open_auto_potion_window() override { potion_.window_open = true; }

    const PotionPanelState& potion_panel() const { return potion_; }
    bool pk_mode() const { return pk_mode_; }

private:
    PotionView potion_view(const game::GameState& state, bool touch) const;
    HuntView hunt_view(const game::GameState& state, bool touch, std::uint32_t w, std::uint32_t h);
    bool hidden_by_windows() const;

    AutomationLoan loan_;
    PotionPanelState potion_;
    HuntDrawScratch hunt_scratch_;
    bool pk_mode_ = false;  // the PK button's switch
    const ui::InputGate* gate_ = nullptr;
    const hud::GameFrame* frame_ = nullptr;  // hold-to-PK as its pass left it
    const hud::HudProviders* providers_ = nullptr;
    const game::ServiceTable* services_ = nullptr;
    net::NetSession* session_ = nullptr;
};

}  // namespace vanto::automation
