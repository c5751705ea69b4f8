#pragma once
// What the skills feature keeps between frames: the use waiting behind the
// previous skill, the walk into reach, the own skill motion and the strikes
// the server still has to confirm, the cooldowns, the retry lockout, the
// learn request in flight and the floating texts of local play. The game
// stage's screen holds one and lends it to the feature's handlers.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "math/math.hpp"
#include "skill/skillui/state.hpp"
#include "skill/visual_state.hpp"
#include "skin/clip.hpp"

namespace vanto::skill {

inline constexpr std::uint32_t kNoSkill = 0xFFFFFFFFu;

// The actor a use names: tag 1 an actor, 0 none, 2 an empty slot.
inline constexpr std::uint32_t kTargetNone = 0;
inline constexpr std::uint32_t kTargetActor = 1;
inline constexpr std::uint32_t kTargetEmpty = 2;
struct SkillTarget {
    std::uint32_t present = kTargetNone;
    std::uint32_t id = 0;
    std::uint16_t kind = 0;
};

struct SkillAim {
    bool present = false;
    math::Vec3 point;
};

// A use that came while the previous skill's strikes were still being dealt.
struct QueuedSkillUse {
    SkillTarget target{kTargetEmpty, 0, 0};
    SkillAim aim;
    std::uint32_t skill_id = kNoSkill;
    float age = 0;
};

// Approach tags: 1 towards an actor, 0 towards a spot, 2 none.
inline constexpr std::uint32_t kApproachSpot = 0;
inline constexpr std::uint32_t kApproachActor = 1;
inline constexpr std::uint32_t kApproachNone = 2;
struct SkillApproach {
    std::uint32_t tag = kApproachNone;
    std::uint32_t id = 0;
    std::uint16_t kind = 0;
    SkillAim aim;
    bool destination_present = false;
    math::Vec3 destination;
    std::uint32_t skill_id = kNoSkill;
    float elapsed = 0;
};

// One strike of the skill's animation.
struct StrikeEvent {
    float time = 0;  // animation seconds from the motion's start
    std::uint64_t slot = 0;
    skin::HitMark mark;
};

struct TargetEntry {
    std::uint32_t id = 0;
    std::uint16_t kind = 0;
    friend bool operator==(const TargetEntry&, const TargetEntry&) = default;
};

struct SkillMotion {
    std::vector<TargetEntry> targets;
    std::vector<StrikeEvent> events;  // ascending by time
    std::uint64_t next_event = 0;
    std::uint32_t skill_id = kNoSkill;
    float elapsed = 0;   // animation seconds
    float end_time = 0;  // animation seconds
    math::Vec3 ground_point;
    bool end_reached = false;
};

struct StrikeSequence {
    std::vector<float> strike_times;
    std::uint32_t total = 0;
    std::uint32_t released = 0;
    std::uint32_t dealt = 0;
    float elapsed = 0;  // real seconds
    float speed = 1;
};

// One due strike, built and played within a frame.
struct StrikeHit {
    std::vector<TargetEntry> targets;
    std::uint32_t skill_id = kNoSkill;
    math::Vec3 ground_point;
    std::uint64_t slot = 0;
};

struct Cooldown {
    float remaining = 0;
    float total = 0;
};

struct LearnPending {
    bool pending = false;
    std::uint32_t skill_id = kNoSkill;
    float waited = 0;
};

struct AutoRaise {
    bool on = false;
    std::uint32_t skill_id = kNoSkill;
};

struct RememberedTarget {
    bool valid = false;
    std::uint32_t id = 0;
    std::uint16_t kind = 0;
};

// A text over a world point (local play's skill names).
struct FloatingText {
    std::string text;
    math::Vec3 position;
    std::uint32_t colour = 0;
    float age = 0;
};
inline constexpr std::size_t kMaxFloatingTexts = 64;

// One strike of another actor's skill still to land: it falls when the
// caster's animation has run `hit_time` more seconds. Its targets are kept in
// place, so queueing one allocates nothing.
inline constexpr std::size_t kMaxStrikeTargets = 24;
struct PendingStrike {
    std::array<TargetEntry, kMaxStrikeTargets> targets{};
    std::uint8_t target_count = 0;
    std::uint32_t caster_id = 0;
    std::uint16_t caster_kind = 0;
    skin::HitMark frame_event;  // the clip's strike mark (its piece slot picks the strike bone)
    float hit_time = 0;         // animation seconds still to run
    std::uint32_t skill_id = kNoSkill;
    math::Vec3 point;
};
// The queue holds at most this many; a new strike beyond it drops the oldest.
inline constexpr std::size_t kMaxPendingStrikes = 512;
struct StrikeQueue {
    std::vector<PendingStrike> pending;  // arrival order; its room is kept
    std::uint64_t landed = 0;            // strikes handed to the visuals so far
    std::uint64_t dropped = 0;           // strikes whose caster went or died, or pushed out
};

struct SkillState {
    QueuedSkillUse queued;
    SkillApproach approach;
    std::optional<SkillMotion> motion;
    std::optional<StrikeSequence> sequence;
    std::unordered_map<std::uint32_t, Cooldown> cooldowns;
    float retry_lockout = 0;
    LearnPending learn;
    AutoRaise auto_raise;
    bool motion_cut = false;
    RememberedTarget remembered;
    bool resume_after_cast = false;
    bool walk_by_click = false;  // the current walk came from a ground click
    // While set, movement waits for the pending cast instead of cutting it.
    bool cast_hold = false;
    // The own character's attack range without a melee weapon (no message or
    // table fills it yet; 0 lets a bare-handed attack close to touching distance).
    std::uint16_t base_range = 0;
    std::vector<FloatingText> floating_texts;
    // Other actors' skill strikes still to land.
    StrikeQueue strikes;
    // The frame's due strikes and final targets, kept so a steady frame does not allocate.
    std::vector<StrikeHit> hits;
    std::vector<TargetEntry> final_targets;
    VisualState visuals;
    // The skill interface's record for the stage (skill bar, touch HUD, skill window).
    SkillUiState ui;
};

}  // namespace vanto::skill
