#pragma once
// The pets feature of the game stage: the own pet's tick step, its summon,
// return and Dual Skill Card requests, the field server's pet messages, and
// other players' pets leaving with their owners.
#include <cstdint>
#include <string_view>

#include "game/dispatch.hpp"
#include "game/feature.hpp"
#include "game/movement.hpp"
#include "game/tick.hpp"
#include "pet/actions.hpp"
#include "pet/pet_window.hpp"

namespace vanto::pet {

class PetFeature final : public game::StageFeature,
                         public game::PetStep,
                         public PetSummoner,
                         public PetDualSkillCard,
                         public game::ObjectLeft,
                         public game::GameWindows {
public:
    // The interface fonts the window writes with (none: it draws nothing).
    explicit PetFeature(ui::FontCell* fonts = nullptr) : fonts_(fonts) {}
    std::string_view name() const override { return "pets"; }
    void attach(game::StageHost& host) override;
    void map_changed(game::GameState& state) override;
    void connection_lost(game::GameState& state) override;

    void run_pet_step(game::GameState& state, net::NetSession& session, float dt) override;
    void request_pet_summon(game::GameState& state, net::NetSession& session, const game::PetCardRef& card) override;
    void use_pet_dual_skill_card(game::GameState& state, net::NetSession& session, std::uint16_t x,
                                 std::uint16_t y) override;
    void object_left(game::GameState& state, std::uint16_t kind, std::uint32_t id) override;
    void close_game_windows(game::GameState&) override { window_ = PetWindowState{}; }
    void reset_death_screen(game::GameState&) override {}

    const PetWindowState& window() const { return window_; }

private:
    ui::FontCell* fonts_ = nullptr;
    PetWindowState window_;
};

}  // namespace vanto::pet
