#include "pet/pet_feature.hpp"

#include <iterator>

#include "game/dispatch.hpp"
#include "hud/client.hpp"
#include "net/pet_wire.hpp"
#include "pet/pets.hpp"

namespace vanto::pet {

void PetFeature::attach(game::StageHost& host) {
    host.services().offer<game::PetStep>(this, name());
    host.services().offer<PetSummoner>(this, name());
    host.services().offer<PetDualSkillCard>(this, name());
    host.services().join<game::ObjectLeft>(this, name());
    host.services().join<game::GameWindows>(this, name());
    host.events().rows.on<net::PetEvent>(handle_pet_feedback);
    game::GameState& state = host.state();
    net::NetSession& session = host.session();
    host.input_slot(hud::InputSlot::pet, [this, &state, &session](hud::FramePass& pass, const ui::FrameInput& in) {
        return handle_pet_window_actions(state, session, window_, in, pass.width, pass.height);
    });
    host.draw_slot(hud::DrawSlot::pet_window, [this, &state](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (fonts_) draw_pet_window(list, state, window_, *fonts_, pass.width, pass.height);
    });
    host.frame().gate().register_entry(
        ui::GateEntry::pet,
        ui::GateHook{+[](const void* o) { return static_cast<const PetWindowState*>(o)->open; }, nullptr, &window_});
}

// The pet stays behind on the old map; it comes again with its card once
// the new map has landed. Only a pet that was out is summoned again.
void PetFeature::map_changed(game::GameState& state) {
    if (state.own_pet) {
        state.pet.resummon.wanted = true;
        state.pet.resummon.map_loads = state.tick.ride.map_loads;
    }
    state.own_pet.reset();
    window_ = PetWindowState{};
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
