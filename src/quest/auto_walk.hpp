#pragma once
// Automatic questing's legs: a walk toward a goal through the game's
// click-to-move request that notices when the character makes no progress,
// swings out in up to four detours and then gives the goal up for a minute;
// and the finders of a crow's spawn points and living actors on the current
// map. Distances are horizontal (x and z).
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "math/math.hpp"

namespace vanto::net {
struct NetSession;
}
namespace vanto::game {
struct GameState;
}

namespace vanto::quest {

inline constexpr std::string_view kAutoQuestLog = "VantoClient::quest::ui";

inline constexpr float kAutoQuestStep = 0.3f;         // seconds between decisions
inline constexpr float kWalkArrived = 25.0f;          // a goal nearer than this is reached
inline constexpr float kWalkSameGoal = 30.0f;         // goals this close are one goal
inline constexpr float kWalkProgress = 10.0f;         // movement that counts as progress
inline constexpr float kWalkStuckAfter = 2.4f;        // seconds without progress
inline constexpr float kDetourCooldown = 1.5f;
inline constexpr std::uint32_t kDetourAttempts = 4;   // the fifth stuck detection gives up
inline constexpr float kSkipSeconds = 60.0f;
inline constexpr float kSkipNear = 20.0f;             // spawn points this near a skipped point are left out

struct SkippedPoint {
    math::Vec3 point;
    float seconds = 0;
};

struct AutoWalkState {
    bool check = false;  // a goal is being walked to
    math::Vec3 goal;
    math::Vec3 last_sample;
    float stuck_time = 0;
    std::uint32_t detours = 0;
    float cooldown = 0;
    // Unreachable goals and empty spawn points; automatic questing ages them.
    std::vector<SkippedPoint> skipped;
};

// Horizontal distance.
float flat_distance(const math::Vec3& a, const math::Vec3& b);

// One auto-quest step of walking toward `goal` (at most one per 0.3 s).
void auto_quest_move_step(AutoWalkState& walk, game::GameState& state, net::NetSession& session, math::Vec3 goal);

// The crow's spawn point on the current map nearest the own character,
// leaving out those within 20 of a skipped point; an earlier entry wins a tie.
std::optional<math::Vec3> nearest_spawn_point(const AutoWalkState& walk, const game::GameState& state,
                                              std::uint32_t crow_id);

struct FoundActor {
    std::uint32_t id = 0;
    math::Vec3 position;
};
// The nearest living creature of the crow and kind (1 NPC, 2 monster) that
// automatic hunting does not hold back.
std::optional<FoundActor> nearest_monster_of_kind(const game::GameState& state, std::uint32_t crow_id,
                                                  std::uint16_t kind);

}  // namespace vanto::quest
