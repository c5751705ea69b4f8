#pragma once
// Summons as a feature of the game stage: the row of the summon messages, the
// own summons' step, and the foreign summon that leaves the view. The summon
// entries stay in the game state beside the creatures their actors are, where
// the skills and the target panel read them.
#include <cstdint>
#include <string_view>

#include "game/dispatch.hpp"
#include "game/stage_feature.hpp"
#include "game/tick.hpp"

namespace vanto::game {

class SummonsFeature final : public StageFeature, public OwnSummonStep, public ObjectLeft {
public:
    std::string_view name() const override { return "summons"; }
    // Registers the row, offers the step and joins the departures.
    void attach(StageHost& host) override;

    void run_own_summon_step(GameState& state, net::NetSession& session, float dt) override;
    void object_left(GameState& state, std::uint16_t kind, std::uint32_t id) override;
};

}  // namespace vanto::game
