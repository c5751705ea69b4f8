#pragma once
// The pets feature of the game stage: the own pet's tick step, its summon,
// return and Dual Skill Card requests, the field server's pet messages, the
// pet window with its preview and the HUD's pet button, and other players'
// pets leaving with their owners.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "game/dispatch.hpp"
#include "game/stage_feature.hpp"
#include "game/movement.hpp"
#include "game/own_status.hpp"
#include "game/tick.hpp"
#include "hud/hud.hpp"
#include "pet/actions.hpp"
#include "pet/pet_window.hpp"

namespace vanto::pet {

// What the stage lends the feature: the interface fonts (none: nothing is
// drawn), the interface controls (none: flat buttons stand in) and the HUD's
// view (none: the pet button is not shown and takes no press).
struct PetLoan {
    ui::FontCell* fonts = nullptr;
    const ui::UiConfig* config = nullptr;
    std::function<hud::HudView()> hud_view;
};

class PetFeature final : public game::StageFeature,
                         public game::PetStep,
                         public PetSummoner,
                         public PetDualSkillCard,
                         public PetPreview,
                         public PetWindowActions,
                         public game::FigureNodeReset,
                         public game::ObjectLeft,
                         public game::GameWindows {
public:
    explicit PetFeature(PetLoan loan = {}) : loan_(std::move(loan)) {}
    std::string_view name() const override { return "pets"; }
    void attach(game::StageHost& host) override;
    void map_changed(game::GameState& state) override;
    void connection_lost(game::GameState& state) override;

    void run_pet_step(game::GameState& state, net::NetSession& session, float dt) override;
    void request_pet_summon(game::GameState& state, net::NetSession& session, const game::BagItemRef& card) override;
    void use_pet_dual_skill_card(game::GameState& state, net::NetSession& session, std::uint16_t x,
                                 std::uint16_t y) override;
    bool pet_preview_open() const override { return window_.open; }
    game::PreviewFigure* pet_preview_figure() override { return &window_.preview; }
    float pet_preview_yaw() const override { return window_.yaw; }
    bool run_pet_window_actions(game::GameState& state, net::NetSession& session, const ui::FrameInput& input,
                                std::uint32_t w, std::uint32_t h) override {
        return handle_pet_window_actions(state, session, window_, input, w, h, pet_button(w, h));
    }
    // Every bone back to its unscaled, unsampled state, root first.
    void reset_node_tree(skin::SkinnedModel& model) override;
    void object_left(game::GameState& state, std::uint16_t kind, std::uint32_t id) override;
    void close_game_windows(game::GameState&) override { window_ = PetWindowState{}; }
    void reset_death_screen(game::GameState&) override {}

    const PetWindowState& window() const { return window_; }
    // Where the HUD draws the pet button; none without the HUD's view.
    std::optional<ui::UiRect> pet_button(std::uint32_t w, std::uint32_t h) const;

private:
    PetLoan loan_;
    PetWindowState window_;
};

}  // namespace vanto::pet
