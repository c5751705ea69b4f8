#pragma once
// Transitional: until the game screen attaches its features to the stage
// (StageFeature::attach through its StageHost), it still hands three of them
// over by call: the worn effects, the pet step and the skills. Those calls
// land here, and the stage offers the held owners on its own services when
// it next runs a frame (or when the skills are asked for). Nothing else may
// use this; it goes with the screen's three calls.
#include <string_view>

namespace vanto::game {

struct GameState;
class ServiceTable;
class CharacterEffects;
class PetStep;

// Offers the held owner's services on `services`.
using HeldOffer = void (*)(void* owner, ServiceTable& services);

// Holds `owner` for the next stage that runs; `slot` names what it stands
// for and `name` is the owner's name on the services. Each held owner is
// taken by one stage only (the first to run after the hold).
void hold_for_stage(const void* slot, void* owner, std::string_view name, HeldOffer offer);
// Gives `owner` back, withdrawing it from the stage that took it.
void release_held_owner(const void* owner);
// The stage takes every held owner no stage has taken yet.
void adopt_held_owners(GameState& state);

// The game screen's calls (null: given back).
void register_character_effects(CharacterEffects* effects);
CharacterEffects* character_effects();
void register_pet_step(PetStep* step);
PetStep* pet_step();

}  // namespace vanto::game
