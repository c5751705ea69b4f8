#include "game/screen_bridge.hpp"

#include <algorithm>
#include <vector>

#include "game/draw_list.hpp"
#include "game/game_state.hpp"
#include "game/tick.hpp"

namespace vanto::game {

namespace screen_bridge_detail {

struct Held {
    const void* slot;
    void* owner;
    std::string_view name;
    HeldOffer offer;
    ServiceTable* taken_by;
};

// Transitional process-wide record (see the header); main thread only.
std::vector<Held>& held() {
    static std::vector<Held> list;
    return list;
}

constexpr char kEffectsSlot = 0;
constexpr char kPetStepSlot = 0;

// The owner held last in `slot`, or null.
template <class S>
S* held_as(const void* slot) {
    const auto& list = held();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->slot == slot) return static_cast<S*>(it->owner);
    return nullptr;
}

}  // namespace screen_bridge_detail

void hold_for_stage(const void* slot, void* owner, std::string_view name, HeldOffer offer) {
    if (owner) screen_bridge_detail::held().push_back({slot, owner, name, offer, nullptr});
}

void release_held_owner(const void* owner) {
    auto& list = screen_bridge_detail::held();
    for (const auto& h : list)
        if (h.owner == owner && h.taken_by) h.taken_by->withdraw_owner(h.name);
    std::erase_if(list, [owner](const auto& h) { return h.owner == owner; });
}

void adopt_held_owners(GameState& state) {
    for (auto& h : screen_bridge_detail::held()) {
        if (h.taken_by) continue;
        h.offer(h.owner, state.services);
        h.taken_by = &state.services;
    }
}

void register_character_effects(CharacterEffects* effects) {
    if (!effects) return release_held_owner(character_effects());
    hold_for_stage(&screen_bridge_detail::kEffectsSlot, effects, "worn effects", [](void* o, ServiceTable& t) {
        t.offer<CharacterEffects>(static_cast<CharacterEffects*>(o), "worn effects");
    });
}
CharacterEffects* character_effects() {
    return screen_bridge_detail::held_as<CharacterEffects>(&screen_bridge_detail::kEffectsSlot);
}

void register_pet_step(PetStep* step) {
    if (!step) return release_held_owner(pet_step());
    hold_for_stage(&screen_bridge_detail::kPetStepSlot, step, "pet actions", [](void* o, ServiceTable& t) {
        t.offer<PetStep>(static_cast<PetStep*>(o), "pet actions");
    });
}
PetStep* pet_step() { return screen_bridge_detail::held_as<PetStep>(&screen_bridge_detail::kPetStepSlot); }

}  // namespace vanto::game
