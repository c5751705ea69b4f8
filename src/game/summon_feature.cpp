#include "game/summon_feature.hpp"

#include "game/feature.hpp"
#include "game/game_state.hpp"
#include "game/own_summons.hpp"
#include "game/summons.hpp"

namespace vanto::game {

void SummonsFeature::attach(StageHost& host) {
    register_summon_events(host.events());
    host.services().offer<OwnSummonStep>(this, name());
    host.services().join<ObjectLeft>(this, name());
}

void SummonsFeature::run_own_summon_step(GameState& state, net::NetSession& session, float dt) {
    run_own_summons(state, session, dt);
}

void SummonsFeature::object_left(GameState& state, std::uint16_t kind, std::uint32_t id) {
    // Own summons stay: the client moves them.
    if (kind == kKindSummon) remove_foreign_summon(state, id);
}

}  // namespace vanto::game
