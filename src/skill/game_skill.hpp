#pragma once
// Using a skill: the checks that say why not, the targets its shape reaches,
// the walk into reach, the request with its cooldown and the own character's
// clip, the strikes that fall at their animation times while the server
// confirms them, and the frame step that advances all of it. Every check here
// only spares the server a request; the server decides.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <span>
#include <string_view>
#include <vector>

#include "game/input_state.hpp"
#include "net/session.hpp"
#include "rules/skills.hpp"
#include "skill/skill_state.hpp"

namespace vanto::game {
struct FieldPlayer;
struct GameState;
}  // namespace vanto::game

namespace vanto::skill {

// Field messages of a skill use.
inline constexpr std::uint32_t kSkillUseType = 3303;
inline constexpr std::size_t kSkillUseHeadSize = 63;
inline constexpr std::size_t kSkillUseEntrySize = 4;
inline constexpr std::size_t kMaxSkillTargets = 24;
inline constexpr std::uint32_t kMotionEndType = 3309;

// Timers of the use path (seconds of frame time).
inline constexpr float kRetryLockoutAfterRequest = 0.35f;
inline constexpr float kRetryLockoutNoWalk = 0.3f;
inline constexpr float kQueuedUseLife = 1.0f;
inline constexpr float kApproachLimit = 15.0f;
inline constexpr float kStrikeGrace = 0.35f;
inline constexpr float kMinStrikeSpeed = 0.2f;
inline constexpr float kFloatingTextLife = 1.6f;
inline constexpr float kNoticeLife = 5.0f;
inline constexpr float kNoModelActionTime = 0.8f;
inline constexpr float kMinActionTime = 0.2f;
// An approach walk that ended this far (squared) from its goal did not arrive.
inline constexpr float kApproachArrival2 = 100.0f;
// A target farther than this gets a shorter reach.
inline constexpr float kLongReachDistance = 15.0f;

// Effect kinds that block skills, and the stun status.
inline constexpr std::uint32_t kBlockingEffectA = 35;
inline constexpr std::uint32_t kBlockingEffectB = 26;
inline constexpr std::uint32_t kStunStatus = 2;
// The special add-on that pulls a spot into reach.
inline constexpr std::uint32_t kPullSpotAddon = 58;
// Animation kind of an action that must not be cut.
inline constexpr std::uint32_t kUncuttableClipKind = 5;

// Texts of the checks.
inline constexpr std::string_view kNoConnectionText = "Skills aren't available right now";
inline constexpr std::string_view kPeaceZoneText = "Skills are unavailable in this peace zone.";
inline constexpr std::string_view kMountedText = "Dismount before using skills";
inline constexpr std::string_view kBlockedText = "Skills are blocked by an active effect";
inline constexpr std::string_view kNoSelectionText = "no skill selected: press 1-0 or click a skill slot";
inline constexpr std::string_view kOutOfReachText = "The target is out of reach";
inline constexpr std::string_view kApproachTimeoutText = "The target moved out of reach. Select it again.";
inline constexpr std::string_view kUnreachableText = "the target can not be reached";

// The equipment sums the skill code reads (the items feature's; unset: none).
struct EquipmentSums {
    float attack_speed = 1.0f;
    float item_value = 0.0f;
    float ranged_range_bonus = 0.0f;
    float enemy_range_bonus = 0.0f;
    float enemy_area_bonus = 0.0f;
    float cooldown_multiplier = 1.0f;
    std::int32_t pierce_bonus = 0;
    std::uint16_t attack_range = 0;
};

// --- Neighbours without their own feature yet, one service per owner ------------
// Offered on the stage's services by their owners; one nobody offers answers
// as its comment says.

// The worn equipment: its sums (none offered: none, multiplier 1) and the
// weapon requirement's refusal text (none offered: always met).
class SkillEquipment {
public:
    virtual ~SkillEquipment() = default;
    virtual EquipmentSums equipment_sums(const game::GameState& state) const = 0;
    virtual std::optional<std::string> requirement_text(const game::GameState& state, const rules::SkillData& skill) const = 0;
};
// The SP a use costs (none offered: the level's SP cost).
class SkillSpCosts {
public:
    virtual ~SkillSpCosts() = default;
    virtual std::uint32_t sp_cost(const game::GameState& state, const rules::SkillData& skill, std::uint16_t level) const = 0;
};

// The SP a use of the skill at that level costs (the offered costs, else the level's).
std::uint32_t use_sp_cost(const game::GameState& state, const rules::SkillData& skill, std::uint16_t level);

// The reach values of a use.
struct ReachValues {
    std::int32_t ranged_bonus = 0;  // F
    std::uint16_t range = 1;        // R
    std::uint16_t area = 1;         // A
    float reach = 0;                // R + own body radius
};
ReachValues reach_values(const rules::SkillData& skill, const rules::SkillLevelData& level, const EquipmentSums& sums,
                         std::uint16_t own_body_radius);
// The limit of the reach towards a target (the largest finite float when the
// skill has none).
float skill_reach_limit(const game::GameState& state, const rules::SkillData& skill, std::uint16_t level,
                        float target_body_radius);

// f32 to i32 towards zero, NaN 0, saturating.
std::int32_t trunc_i32(float v);
// A sum made at least 1 and kept to 16 bits.
std::uint16_t at_least_one(std::int64_t sum);

// Every check in order, then targets, reach and the request. True when the
// request went out, the use was queued or an approach walk began.
bool try_use_skill(SkillState& skills, game::GameState& state, net::NetSession& session, SkillTarget& target,
                   const SkillAim& aim);
// Turns, starts the clip and the cooldown, sends the 3303 and starts the
// motion and strikes. False only when the clip is missing.
bool send_skill_request(SkillState& skills, game::GameState& state, net::NetSession& session,
                        const rules::SkillData& skill, std::uint16_t level, std::vector<TargetEntry> targets,
                        math::Vec3 aim);
// Starts one clip on an actor (its action time when its model is not loaded).
bool start_actor_clip(game::FieldPlayer& actor, skin::ModelLibrary& library, std::uint32_t kind,
                      std::uint32_t sub_kind);

// 1 busy with strikes to deal, 2 an action that must not be cut, 0 free
// (after ending what may be ended).
std::uint32_t end_skill_motion(SkillState& skills, game::GameState& state, net::NetSession* session);
// Drops the running own skill motion: the strikes not yet played are given
// up and the server is told (3309, not in local play). Nothing without one.
void cut_skill_motion(SkillState& skills, game::GameState& state, net::NetSession* session);
// Cuts the own skill motion short (the server said so, or a hit broke it).
void cancel_skill_motion(SkillState& skills, game::GameState& state);
// Whether the own character still has strikes to deal.
bool strikes_pending(const SkillState& skills);
// A skill's cooldown (remaining, total), none when ready.
std::optional<Cooldown> skill_cooldown(const SkillState& skills, std::uint32_t skill_id);

// Motion advance and sequence check of one frame; the due strikes land in
// skills.hits and the final targets (when the end was reached now) in
// skills.final_targets. True when the end was reached in this frame.
bool advance_skill_motion(SkillState& skills, game::GameState& state, float dt);
// Local play's made-up results of the final targets.
void invent_results(SkillState& skills, game::GameState& state, std::uint32_t skill_id);

// The change-target control's choice: among the attackable actors near the
// own character (game::list_nearby_targets, nearest first) the one after the
// current target, the first after the last; the nearest when the current
// target is not listed or not valid. None without candidates.
std::optional<game::ActorRef> next_target(const game::GameState& state);
// The change-target control: the next target becomes the current one (none:
// the current target is dropped), after the running attack is ended.
void change_target(game::GameState& state, net::NetSession& session);

// One frame of the skills, in its fixed order.
void update_skill_state(SkillState& skills, game::GameState& state, net::NetSession& session, float dt);

}  // namespace vanto::skill
