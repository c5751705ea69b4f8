#pragma once
// The automatic hunt: while it is on the own character leaves safe areas,
// dismounts, reloads, buffs, fights the chosen monster with the hunt's
// skills or the normal attack, gives up on monsters it cannot reach, loots
// and walks back to its hunt area, and drinks by the hunt's potion rules. The
// automation window starts and stops it (start_auto_hunt, stop_auto_hunt);
// the in-game step runs it once a frame.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "net/session.hpp"
#include "rules/skills.hpp"
#include "ui/frame_input.hpp"

namespace vanto::game {

struct GameState;

inline constexpr std::string_view kAutoHuntLog = "VantoClient::auto_hunt";

// Status texts the hunt panel shows.
inline constexpr std::string_view kHuntStopped = "Stopped";
inline constexpr std::string_view kHuntPaused = "Paused (moving)";
inline constexpr std::string_view kHuntLeavingSafeArea = "Leaving the safe area";
inline constexpr std::string_view kHuntWaitingSafeZone = "Waiting (safe zone)";
inline constexpr std::string_view kHuntDismounting = "Dismounting";
inline constexpr std::string_view kHuntReloading = "Reloading ammunition";
inline constexpr std::string_view kHuntBuffing = "Buffing";
inline constexpr std::string_view kHuntFighting = "Fighting";
inline constexpr std::string_view kHuntWaitingSkills = "Waiting for skills";
inline constexpr std::string_view kHuntLooting = "Looting";
inline constexpr std::string_view kHuntSearching = "Searching";
inline constexpr std::string_view kHuntReturning = "Returning";
inline constexpr std::string_view kHuntDeathNotice = "Auto hunt OFF (you died)";

inline constexpr float kHuntThinkInterval = 0.15f;
inline constexpr float kHuntPause = 2.0f;
inline constexpr float kHuntDismountInterval = 2.0f;
inline constexpr float kHuntLootInterval = 0.6f;
inline constexpr float kHuntPotionCooldown = 1.0f;
// A fight that moves neither the monster's points nor the character (within
// this distance) for kHuntStuckLimit / kHuntThinkInterval decisions is given up
// for kHuntSkipSeconds.
inline constexpr float kHuntStuckDistance = 12.0f;
inline constexpr float kHuntStuckLimit = 6.0f;
inline constexpr float kHuntSkipSeconds = 30.0f;
// Walks back when farther than this from the centre; monsters count up to
// the radius plus the slack.
inline constexpr float kHuntReturnDistance = 14.0f;
inline constexpr float kHuntRadiusSlack = 10.0f;
// How far outside a safe area the character walks to leave it.
inline constexpr float kSafeAreaExit = 6.0f;
inline constexpr std::uint32_t kSafeAreaKind = 9;
// Enemies count as nearby within this horizontal distance.
inline constexpr float kNearbyTargetRange = 125.0f;
inline constexpr std::size_t kMaxSkillLevelIndex = 8;
// Skill-bar selection on the field connection.
inline constexpr std::uint32_t kSelectSkillSlotType = 3322;
inline constexpr std::size_t kSelectSkillSlotSize = 10;

// One nearby enemy, nearest first.
struct NearbyTarget {
    float distance = 0;
    std::uint32_t id = 0;
    std::uint16_t kind = 0;
};

// Living monsters (not excluded, model loaded) while neither the map flag
// nor the peace-zone flag of the own character is set, and living other
// players with a model that may be attacked now, within 125 units
// horizontally, nearest first.
std::vector<NearbyTarget> list_nearby_targets(const GameState& state);
// The same into `out`, whose room is kept (a steady frame makes no heap call).
void list_nearby_targets(const GameState& state, std::vector<NearbyTarget>& out);

// Every monster the game state holds within 125 units of the own character
// (the straight distance, whatever its state or the own flags), nearest
// first, ties in the map's order: the developer preview's nearest monster.
std::vector<NearbyTarget> monsters_near_player(const GameState& state);

// Whether the hunt may fight this actor: a living, visible monster with a
// model that is no tower, while the character is in no duel, no safe zone
// and on no map that forbids fights; the quest's class filter, not skipped,
// and near enough to the centre when the hunt stays.
bool is_valid_hunt_target(const GameState& state, std::uint32_t id, std::uint16_t kind);
// What the skills feature knows of a skill beyond its table record: whether
// it cools down, whether the worn equipment meets its requirement, and what a
// use costs in SP. Unoffered: ready, met, the level's SP cost.
class SkillReadiness {
public:
    virtual ~SkillReadiness() = default;
    virtual bool cooling_down(const GameState& state, std::uint32_t skill_id) const = 0;
    virtual bool requirement_met(const GameState& state, const rules::SkillData& skill) const = 0;
    virtual std::uint32_t sp_cost(const GameState& state, const rules::SkillData& skill, std::uint16_t level) const = 0;
};
// The skill-bar slot of a skill the hunt may cast now: on the bar, learned,
// not passive, not cooling down, its requirement met, and its costs at the
// learned level (at most 8) affordable (a bar whose maximum is 0 is not
// asked; HP must stay above the HP cost).
std::optional<std::size_t> find_usable_skill_slot(const GameState& state, std::uint32_t skill_id);
// The slot of the first hunt buff that is usable and not active on the own character.
std::optional<std::size_t> next_hunt_buff(const GameState& state);
// Makes the bar slot the active one and selects its skill (3322 when it
// changes); false for an empty, unknown or passive slot.
bool select_skill_slot(GameState& state, net::NetSession& session, std::size_t slot);
// The skill tray's own selection (the skills feature's), which select_skill_slot
// hands to once offered on the stage's services (none: the rule above).
class SkillSlotSelect {
public:
    virtual ~SkillSlotSelect() = default;
    virtual bool select_skill_slot(GameState& state, net::NetSession& session, std::uint64_t slot) = 0;
};
// Walks 6 units past an edge of the rectangle (x0, z0, x1, z1): the nearest
// first, the next-ranked after a walk that did not start. A centre inside the
// rectangle moves to the exit.
void leave_safe_area(GameState& state, net::NetSession& session, const std::array<float, 4>& rect);

// A skill the hunt casts on itself before fighting: known to the table, not
// passive, aimed at allies or self, and lasting at its learned level (at
// most 8, 0 when not learned), which `level_index` receives.
bool is_buff_skill(const GameState& state, std::uint32_t skill_id, std::uint16_t* level_index = nullptr);
// The skill tray's skills the hunt may use, in tray order, each once:
// learned, known to the table and not passive.
std::vector<std::uint32_t> usable_tray_skills(const GameState& state);
// Moves buff skills from the hunt's skill slots to free buff slots (a buff
// already there only leaves the skill slot); saves when anything changed.
void normalise_auto_hunt_slots(GameState& state);
// Writes the hunt's settings to vanto_auto.ini (a failure is logged and the
// settings stay as they are in memory).
bool save_auto_hunt(GameState& state);
// A tray page's slots, which Auto Make reads first.
inline constexpr std::size_t kAutoMakePageSlots = 10;
// Fills every slot from the tray (the page shown first for the attack
// skills), sets each potion bar to the bag's choice, writes the make message
// and saves.
void auto_make(GameState& state, std::size_t tray_page);

// The developer preview's view of the settings window: Auto Make fills it
// without writing vanto_auto.ini (the path is put back after), then the tab
// (0 skills, 1 buffs) is shown in the opened window with its picker closed.
void preview_auto_hunt_window(GameState& state, std::uint8_t tab, std::size_t tray_page = 0);

// Starts the hunt (refused with the alert "Auto hunt: revive first" while
// dead): buffs leave the skill slots, an empty setup is made by Auto Make,
// the centre is where the character stands and the counts start again.
void start_auto_hunt(GameState& state, std::size_t tray_page = 0);
// Stops a running hunt with the notice "Auto hunt OFF"; nothing while off.
void stop_auto_hunt(GameState& state);
// The same without the notice: a quest that leaves the book ends its hunt silently.
void stop_auto_hunt_quietly(GameState& state);
// The hunt's switch: stops it ("Auto hunt stopped" after the stop's notice)
// or starts it ("Auto hunt started" after "Auto hunt ON" when it runs).
void toggle_auto_hunt(GameState& state, std::size_t tray_page = 0);

// The in-game step's hunt, once a frame.
void run_auto_hunt(GameState& state, net::NetSession& session, const ui::FrameInput& input, float dt,
                   bool interface_took_pointer);

}  // namespace vanto::game
