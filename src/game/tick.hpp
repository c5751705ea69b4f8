#pragma once
// The game tick: advances the world by one frame's time. Timers run down and
// give up requests that got no answer, the map's placed effects start and
// stop by distance, delayed hits fall, every actor walks and animates at its
// speed factor, the effects advance and the damage numbers rise. Steps that
// belong to other features call them through the narrow interfaces below.
#include <cstdint>
#include <string_view>

#include <vector>

#include "game/tick_state.hpp"
#include "net/session.hpp"

namespace vanto::land {
struct LoadedMap;
}

namespace vanto::game {

struct FieldPlayer;
struct GameState;

inline constexpr std::uint32_t kOptionSyncType = 4579;

inline constexpr float kStatRequestTimeout = 10.0f;
inline constexpr float kBannerFlagLife = 4.5f;
inline constexpr float kMapMoveWaitTimeout = 10.0f;
// Horizontal range of placed effects when the view is unlimited (squared).
inline constexpr float kUnlimitedEffectRange2 = 1000000.0f;
inline constexpr std::uint8_t kViewModeUnlimited = 2;

inline constexpr std::string_view kStatTimeoutText = "Couldn't apply the points. Try again.";

// The skill code's hook for hits that waited on their source's animation.
class DelayedHits {
public:
    virtual ~DelayedHits() = default;
    virtual void apply_delayed_hit(GameState& state, const DelayedHit& hit) = 0;
};

// The own pet's step (requests, potion skill, pick-up, following), run by
// the pets feature that offers it.
class PetStep {
public:
    virtual ~PetStep() = default;
    virtual void run_pet_step(GameState& state, net::NetSession& session, float dt) = 0;
};

// The duel countdown and the trade's status and answer wait, run by the
// trade and duel feature that offers it.
class TradeDuelStep {
public:
    virtual ~TradeDuelStep() = default;
    virtual void run_trade_duel_step(GameState& state, net::NetSession& session, float dt) = 0;
};

// Step 14: the NPC dialogue's approach, opening, walk-away and travel
// time-out, run by the quest feature.
class NpcDialogueStep {
public:
    virtual ~NpcDialogueStep() = default;
    virtual void run_npc_dialogue_step(GameState& state, net::NetSession& session) = 0;
};

// Step 18: the NPC shop's purchase and sale waits, the walk to the merchant
// and keeping the shop open, run by the commerce feature.
class NpcShopStep {
public:
    virtual ~NpcShopStep() = default;
    virtual void run_npc_shop_step(GameState& state, net::NetSession& session, float dt) = 0;
};

// Steps 7 and 8: the crafting task's timer and the clamp of the amount to
// craft, run by the product feature.
class CraftingStep {
public:
    virtual ~CraftingStep() = default;
    virtual void run_crafting_timer(GameState& state, float dt) = 0;
    virtual void run_crafting_clamp(GameState& state) = 0;
};

// The own summons' step (their moves and reports), run by the summons feature.
class OwnSummonStep {
public:
    virtual ~OwnSummonStep() = default;
    virtual void run_own_summon_step(GameState& state, net::NetSession& session, float dt) = 0;
};

// The own quest-item effect's time, counted by the quests feature before
// the effect music is chosen.
class QuestItemClock {
public:
    virtual ~QuestItemClock() = default;
    virtual void age_quest_item_effect(GameState& state, float dt) = 0;
};

// The skills feature's frame: cooldowns, the queued use, the walk into reach,
// the own skill motion and strikes, learn requests and the notices' ageing.
class SkillStep {
public:
    virtual ~SkillStep() = default;
    virtual void run_skill_step(GameState& state, net::NetSession& session, float dt) = 0;
    // The field server's answer to a learn or raise request.
    virtual void handle_skill_level_result(GameState& state, std::uint32_t skill_id, std::uint16_t level,
                                           std::uint32_t result) = 0;
};

// The map's placed effects as the tick starts and stops them (none running).
std::vector<MapEffect> map_effects_of(const land::LoadedMap& map);

// Monster speed factor from its buffs and statuses.
float creature_speed_factor(const FieldPlayer& actor);

void tick_game_state(GameState& state, net::NetSession& session, float dt, std::int32_t view_width,
                     std::int32_t view_height);

}  // namespace vanto::game
