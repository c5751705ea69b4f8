#pragma once
// Summons: creatures a player calls up with a skill. The field server tells
// of them in one family of messages (net/summon_wire.hpp); this module keeps
// one SummonEntry per summon in the game state's summon map and the summon's
// actor in the creature map. The own summons are moved by the client
// (own_summons.hpp), so the server's moves, positions and states leave them alone.
#include <cstdint>
#include <string_view>

#include "net/summon_wire.hpp"

namespace vanto::game {

struct GameState;

class GameEvents;

// State bits of a summon as the client reads them (the rest are the server's).
inline constexpr std::uint32_t kSummonCalling = 0x01;     // still being called up
inline constexpr std::uint32_t kSummonFollowing = 0x02;   // walks to its point on coming into view; follows its owner
inline constexpr std::uint32_t kSummonMayMove = 0x04;     // a position message may move it
inline constexpr std::uint32_t kSummonIdle = 0x08;
inline constexpr std::uint32_t kSummonRunning = 0x10;
inline constexpr std::uint32_t kSummonAttacking = 0x80;
inline constexpr std::uint32_t kSummonToTarget = 0x100;  // walks to its attack target

// A summon further than this from a position it is told of is put there at once.
inline constexpr float kSummonSnapDistance = 8.0f;
// A summon coming into view walks to its target point only when that lies further than this.
inline constexpr float kSummonWalkMin = 1.0f;

inline constexpr std::string_view kSummonFailedText = "Summon failed.";

// Applies one summon event to the state (the dispatcher's row of variant 108).
void handle_summon_event(GameState& state, const net::SummonEvent& event);
// Creates or replaces a summon's actor and entry; `from_result` for the own
// summoning's result, clear for one coming into view.
void spawn_summon(GameState& state, const net::SummonData& data, bool from_result);
// Removes a summon and every effect started for it.
void remove_summon(GameState& state, std::uint32_t summon_id);
// A summon left the view: removed unless it is an own summon.
void remove_foreign_summon(GameState& state, std::uint32_t summon_id);
// Every summon goes (the lobby's reset of the game stage).
void remove_all_summons(GameState& state);

void register_summon_events(GameEvents& events);

// --- Neighbours behind narrow interfaces ------------------------------------------
// The skills feature plays a skill's use effects on an actor. Registered by
// its owner on the stage's services; none offered, no skill effect plays.
class SummonSkillEffects {
public:
    virtual ~SummonSkillEffects() = default;
    virtual void skill_target_effects(GameState& state, std::uint32_t skill_id, std::uint32_t id,
                                      std::uint16_t kind) = 0;
};

}  // namespace vanto::game
