#pragma once
// Quest-item effects: the field server starts and ends them on players. On
// another player only the kind and value are kept; on the own character they
// carry a duration, may be timed, announce themselves with a sound and some
// start an effect on the character. The kind is what the speed factor and
// the effect music read.
#include <array>
#include <cstdint>
#include <string_view>

#include "game/dispatch.hpp"
#include "net/combat_wire.hpp"

namespace vanto::game {

struct GameState;

// Kinds above this are stored on nobody's record but the other players'.
inline constexpr std::uint32_t kMostQuestItemEffect = 12;
// The kinds that last (bit k set): the own record takes them as timed.
inline constexpr std::uint32_t kTimedQuestItemEffects = 0xE5E;
// The named sound every new own effect announces itself with.
inline constexpr std::string_view kQuestItemSound = "QITEM_FACT";
// The effects some kinds start on the own character.
struct QuestItemSpawn {
    std::uint32_t kind;
    std::string_view effect;
};
inline constexpr std::array<QuestItemSpawn, 3> kQuestItemSpawns{
    {{5, "QI_expget.egp"}, {7, "QI_bomb.egp"}, {12, "QI_heal.egp"}}};

// The own character's quest-item effect beyond its kind and value (which are
// the own actor's quest_effect_kind and _value): how long it lasts, whether it
// is timed, and the last one shown. The quests feature keeps it and offers it
// on the stage's services.
struct QuestItemEffect {
    float duration = 0;
    float remaining = 0;  // never negative
    std::uint32_t value = 0;
    bool timed = false;
    std::uint32_t timed_kind = 0;
    std::uint32_t last_shown = 0;
    float since_shown = 99.0f;  // seconds; 99 until one is shown
};

// Applies one quest-item effect event.
void apply_quest_item_effect(GameState& state, QuestItemEffect& own, const net::QuestItemEffectEvent& e);

// Counts the own effect down by `dt`; at 0 its kind, value and time are 0.
void age_quest_item_effect(GameState& state, QuestItemEffect& own, float dt);

void register_quest_item_events(GameEvents& events);

}  // namespace vanto::game
