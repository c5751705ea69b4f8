#pragma once
// Actors in the field: a player, creature or NPC with its character model and
// vehicle, where it stands and where it walks, and what it is doing. Once per
// frame the game tick moves each actor along its path, keeps it on the ground
// and chooses and advances the clips of its model and vehicle; game and skill
// code start one-off motions that play for their length.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "math/math.hpp"
#include "math/upward.hpp"
#include "skin/char.hpp"
#include "skin/clip.hpp"

namespace vanto::skin {

struct ActorStatus {
    std::uint32_t type = 0;
    float value = 0;
};

struct ClipRequest {
    bool present = false;
    std::uint32_t kind = 0;
    std::uint32_t sub_kind = 0;
};

// Forced-move states; kMoveNone when no forced move runs.
inline constexpr std::uint8_t kMoveNone = 2;

struct CharacterActor {
    std::optional<std::uint64_t> nav_cell;
    std::optional<SkinnedModel> model;
    std::optional<SkinnedModel> vehicle;
    std::uint32_t vehicle_type = 0;
    std::uint32_t vehicle_variant = 0;
    std::vector<math::Vec3> path;  // waypoints still to walk, next first
    std::vector<ActorStatus> statuses;
    math::Vec3 move_target;
    float move_speed = 0;
    std::uint16_t move_sub_kind = 0;
    std::uint8_t move_reverse = 0;
    std::uint8_t move_run = 0;
    std::uint8_t move_state = kMoveNone;
    ClipRequest clip_request;
    math::Vec3 position;
    math::Vec3 facing{0, 0, 1};
    std::array<float, 2> speeds{};  // walk, run
    float speed_factor = 1;
    math::Vec3 drift;
    float dead_time = 0;
    std::uint32_t motion_index = 0;
    float motion_time = 0;
    float anim_speed = 1;
    float anim_offset = 0;
    std::uint16_t plain_skill_motion = 0;
    std::uint8_t running = 0;
    std::uint8_t dead = 0;
    std::uint8_t dying = 0;
    std::uint8_t stance_flag_1 = 0;
    std::uint8_t stance_flag_2 = 0;
    std::uint8_t exact_sub_kind = 0;
    std::uint8_t vehicle_pose_flag = 0;
    std::uint8_t downed = 0;
    std::uint8_t rider_pose = 0;
    // Where and how large the actor is drawn.
    float model_scale = 0;  // 0 or less: unscaled
    math::Vec3 display_offset;
};

// The ground under a point, as the map's navigation mesh answers it.
struct GroundHit {
    float height = 0;
    std::uint64_t cell = 0;
};
class GroundQuery {
public:
    virtual ~GroundQuery() = default;
    virtual std::optional<GroundHit> ground_under(math::Vec3 position) const = 0;
};

// Waypoints reached in one frame at most.
inline constexpr int kMaxWaypointsPerFrame = 64;
// Closer than this a waypoint counts as reached.
inline constexpr float kWaypointReach = 0.01f;
// Facing follows the way only while the waypoint is this far away horizontally.
inline constexpr float kFacingMinDistance = 0.2f;

// The product in double precision, rounded to the next f32 up when the
// nearest one lies below it (finite values only).
using math::round_up_f32;

// The actor's animation step for a frame of `dt` seconds.
float scale_animation_step(const CharacterActor& actor, float dt);
// Starts the attack or skill motion and sets the motion time to its length.
void start_skill_motion(CharacterActor& actor, ModelLibrary& library);
// Starts the emote or action clip (kind 4) of `sub_kind`, the n-th of several.
bool start_motion_clip(CharacterActor& actor, ModelLibrary& library, std::uint32_t sub_kind, std::uint64_t n);
// One frame of the actor: move, face, choose and advance its clips.
// `ground` is absent while no map is loaded.
void update_actor_motion(CharacterActor& actor, ModelLibrary& library, const GroundQuery* ground, float dt);

// The actor's world transform: scaled, turned about y so that the model's
// local -z follows the horizontal facing, moved to its position.
math::Mat4 actor_world_matrix(const CharacterActor& actor);

}  // namespace vanto::skin
