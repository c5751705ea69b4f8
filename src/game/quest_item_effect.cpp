#include "game/quest_item_effect.hpp"

#include "audio/named_sound.hpp"
#include "effect/effect.hpp"
#include "game/game_state.hpp"
#include "skin/actor.hpp"

namespace vanto::game {

void apply_quest_item_effect(GameState& state, QuestItemEffect& q, const net::QuestItemEffectEvent& e) {
    if (e.actor_id != state.own_id) {
        auto it = state.player_map.find(e.actor_id);
        if (it == state.player_map.end()) return;
        it->second.quest_effect_kind = e.effect;
        it->second.quest_effect_value = static_cast<std::uint16_t>(e.value);
        return;
    }
    FieldPlayer& own = state.own_actor;
    // A new effect does not reach a rider; its end does.
    if (e.effect != 0 && own.mounted != 0) return;
    const auto store = [&] {
        own.quest_effect_kind = e.effect;
        own.quest_effect_value = static_cast<std::uint16_t>(e.value);
        q.duration = e.duration;
        q.value = e.value;
        q.remaining = e.duration > 0 ? e.duration : 0.0f;  // a NaN duration too
    };
    if (e.effect == 0) {
        q.timed = false;
        store();
        return;
    }
    if (auto out = audio::sound_output()) audio::play_named_sound(audio::named_sound_table(), *out, kQuestItemSound);
    if (e.effect > kMostQuestItemEffect) return;
    if ((kTimedQuestItemEffects >> e.effect) & 1u) {
        q.timed = true;
        q.timed_kind = e.effect;
        store();
    } else if (e.effect == 8) {
        q.timed = false;
    }
    q.last_shown = e.effect;
    q.since_shown = 0;
    for (const QuestItemSpawn& s : kQuestItemSpawns)
        if (s.kind == e.effect) effect::spawn_effect(state.effects, s.effect, skin::actor_world_matrix(own), std::nullopt);
}

void age_quest_item_effect(GameState& state, QuestItemEffect& q, float dt) {
    FieldPlayer& own = state.own_actor;
    if (own.quest_effect_kind == 0) return;
    q.remaining -= dt;
    if (q.remaining > 0) return;
    own.quest_effect_kind = 0;
    own.quest_effect_value = 0;
    q.remaining = 0;
    q.value = 0;
}

void register_quest_item_events(GameEvents& events) {
    events.rows.on<net::QuestItemEffectEvent>(
        [](GameState& state, net::QuestItemEffectEvent& e) {
            if (QuestItemEffect* own = state.services.find<QuestItemEffect>()) apply_quest_item_effect(state, *own, e);
        });
}

}  // namespace vanto::game
