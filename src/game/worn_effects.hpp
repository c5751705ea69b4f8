#pragma once
// The character effects of the game world: the draw list hands over every
// model it draws under its owner key, and once per frame the game's effect
// store follows the effects those models wear.
#include <string_view>
#include <vector>

#include "effect/character.hpp"
#include "game/draw_list.hpp"
#include "game/stage_feature.hpp"

namespace vanto::game {

class WornEffects final : public CharacterEffects, public StageFeature {
public:
    std::string_view name() const override { return "worn effects"; }
    // Offers the stage's CharacterEffects.
    void attach(StageHost& host) override;

    void attach_character_effects(const skin::SkinnedModel& model, std::string_view key) override;
    void update_character_effects(effect::EffectStore& effects) override;

private:
    // The frame's wanted effects, emptied after each update; its storage stays.
    effect::CharEffectList list_;
};

}  // namespace vanto::game
