#include "pet/pet_feature.hpp"

#include <iterator>

#include "game/dispatch.hpp"
#include "net/pet_wire.hpp"
#include "pet/pets.hpp"

namespace vanto::pet {

void PetFeature::attach(game::StageHost& host) {
    host.services().offer<game::PetStep>(this, name());
    host.services().offer<PetSummoner>(this, name());
    host.services().offer<PetDualSkillCard>(this, name());
    host.services().join<game::ObjectLeft>(this, name());
    host.events().rows.on<net::PetEvent>(handle_pet_feedback);
}

// The pet stays behind on the old map; it comes again with its card once
// the new map has landed. Only a pet that was out is summoned again.
void PetFeature::map_changed(game::GameState& state) {
    if (state.own_pet) {
        state.pet.resummon.wanted = true;
        state.pet.resummon.map_loads = state.tick.ride.map_loads;
    }
    state.own_pet.reset();
    state.pets.clear();
    state.pet.pickup = {};
    for (auto& list : state.pet.pickup_lists) list.clear();
}

// What waited for an answer will not get one.
void PetFeature::connection_lost(game::GameState& state) {
    game::PetActionState& p = state.pet;
    p.summon_clock.reset();
    p.return_clock.reset();
    p.skill_book_clock.reset();
    p.upgrade.clock.reset();
    p.feed.reset();
}

void PetFeature::run_pet_step(game::GameState& state, net::NetSession& session, float dt) {
    run_pet_actions(state, session, dt);
}

void PetFeature::request_pet_summon(game::GameState& state, net::NetSession& session, const game::PetCardRef& card) {
    pet::request_pet_summon(state, session, card);
}

void PetFeature::use_pet_dual_skill_card(game::GameState& state, net::NetSession& session, std::uint16_t x,
                                         std::uint16_t y) {
    use_dual_skill_card(state, session, x, y);
}

// A player leaving view takes their pet along.
void PetFeature::object_left(game::GameState& state, std::uint16_t kind, std::uint32_t id) {
    if (kind == game::kKindPet) {
        state.pets.erase(id);
        return;
    }
    if (kind != game::kKindPlayer) return;
    for (auto it = state.pets.begin(); it != state.pets.end();)
        it = it->second.owner_id == id ? state.pets.erase(it) : std::next(it);
}

}  // namespace vanto::pet
