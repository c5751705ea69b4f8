#include "game/worn_effects.hpp"
#include "game/feature.hpp"

namespace vanto::game {

void WornEffects::attach(StageHost& host) { host.services().offer<CharacterEffects>(this, name()); }

void WornEffects::attach_character_effects(const skin::SkinnedModel& model, std::string_view key) {
    effect::attach_character_effects(model, key, list_);
}

void WornEffects::update_character_effects(effect::EffectStore& effects) {
    effect::update_character_effects(effects, list_);
    list_.clear();
}

}  // namespace vanto::game
