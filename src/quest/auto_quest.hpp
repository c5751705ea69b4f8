#pragma once
// Automatic questing: it plays the quest's current step by itself. Every
// 0.3 s it picks the step's next target (the NPC to talk to, the monsters to
// defeat or whose drops are needed, the place to reach), walks there, on
// other maps through the gates along the shortest route, lets automatic
// hunting fight the quest's monsters only, answers the NPC's quest talk and
// claims the rewards; the tracked-quest panel shows what it is doing. The
// quest book keeps which quest runs and the status line; the rest is here.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "land/maps_list.hpp"
#include "math/math.hpp"
#include "quest/auto_walk.hpp"
#include "quest/map_index.hpp"

namespace vanto::net {
struct NetSession;
}
namespace vanto::game {
struct GameState;
}

namespace vanto::quest {

struct NpcServiceWindow;

inline constexpr float kAutoQuestHuntRange = 400.0f;
inline constexpr float kAutoQuestEmptySpawn = 60.0f;  // a spawn point this near is found empty
inline constexpr float kAutoQuestTalkWait = 1.5f;
inline constexpr float kAutoQuestClaimWait = 3.0f;
inline constexpr float kAutoQuestGateWait = 2.0f;
inline constexpr float kAutoQuestPause = 1.5f;
inline constexpr float kGateQuietTime = 3.0f;  // seconds on a map before a gate is taken
// Claims the server leaves unanswered before automatic questing gives up.
inline constexpr std::uint32_t kAutoQuestClaimLimit = 10;

struct AutoQuestTarget {
    enum class Kind : std::uint8_t { none, npc, monster, place };
    Kind kind = Kind::none;
    std::uint32_t crow = 0;
    math::Vec3 point;
    friend bool operator==(const AutoQuestTarget& a, const AutoQuestTarget& b) {
        if (a.kind != b.kind) return false;
        if (a.kind == Kind::place) return a.point.x == b.point.x && a.point.y == b.point.y && a.point.z == b.point.z;
        return a.kind == Kind::none || a.crow == b.crow;
    }
};
std::string describe_target(const AutoQuestTarget& target);

// Automatic questing's own record, one per game stage (the route worker with it).
struct AutoQuest {
    float step_timer = 0;
    AutoQuestTarget last_target;
    AutoWalkState walk;
    std::uint32_t claims = 0;  // claims sent while the quest stayed claimable
    QuestRouteWorker routes;
};

// What a decision needs besides the game state: the NPC conversation's window.
struct AutoQuestLinks {
    NpcServiceWindow* npc = nullptr;
};

// Switches on for the quest (not while dead: "Revive first to run the quest.").
void begin_auto_quest(AutoQuest& aq, game::GameState& state, std::uint32_t quest_id);
// Switches off: "Auto quest OFF", or with a reason "Auto quest OFF: <reason>"
// as an alert; nothing while it is off.
void stop_auto_quest(AutoQuest& aq, game::GameState& state, std::optional<std::string_view> reason = std::nullopt);
// The quest left the quest book: off without a notice, the hunt's filter cleared.
void end_auto_quest_silently(AutoQuest& aq, game::GameState& state);

// One frame, before the windows' input.
void tick_auto_quest(AutoQuest& aq, const AutoQuestLinks& links, game::GameState& state, net::NetSession& session,
                     float dt);

// Walks toward the nearest of the candidate maps through the gates; the
// status line, or none when no candidate can be reached.
std::optional<std::string> drive_auto_quest_route(AutoQuest& aq, game::GameState& state, net::NetSession& session,
                                                  std::span<const land::MapId> candidates, std::string_view fallback);

// The shared index for this stage's game state (none until it is published).
SharedQuestMapIndex quest_map_index(AutoQuest& aq, const game::GameState& state);

}  // namespace vanto::quest
