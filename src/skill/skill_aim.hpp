#pragma once
// Where a held touch skill button would land: the aim point, the target it
// would lock, the other targets in reach, the shape of the covered area and
// whether the skill has something to act on or needs a walk first. Read every
// frame while the button is held; it changes nothing.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "game/auto_hunt.hpp"
#include "game/input_state.hpp"
#include "math/math.hpp"

namespace vanto::game {
struct GameState;
}
namespace vanto::skill {

// The shapes the overlay draws.
inline constexpr std::int32_t kAimModeNone = -1;
inline constexpr std::int32_t kAimModeCircle = 0;
inline constexpr std::int32_t kAimModeCone = 1;
inline constexpr std::int32_t kAimModeLine = 2;

// One held skill button.
struct AimInput {
    std::uint64_t slot = 0;                        // skill-bar slot whose skill is aimed
    float drag_x = 0.0f, drag_y = 0.0f;            // finger offset in button radii (screen right, down)
    float clock = 0.0f;                            // seconds, for the overlay's animations
    std::optional<game::ActorRef> preferred_target{};  // what the input already points at
    bool cancel = false;                           // the finger rests on the cancel zone
    // The skill aimed by its id instead of the slot's (the developer preview
    // names one); it need not stand on the bar.
    std::optional<std::uint32_t> skill_id{};
};

struct SkillAimState {
    std::vector<game::ActorRef> others;  // in-range candidates but the lock, in candidate order
    bool dragged = false;
    float direction_x = 0.0f, direction_z = 0.0f;  // unit when the aim is valid
    std::optional<game::ActorRef> locked;
    std::int32_t mode = kAimModeNone;
    math::Vec3 origin;  // circle centre, cone apex, line start
    float radius = 0.0f;  // circle
    math::Vec3 end;       // cone: the point it faces; line: the end at the target's height
    float length = 0.0f;  // cone length; line: half width
    float angle = 0.0f;   // cone angle in degrees
    std::uint32_t skill_id = 0;
    float reach = 0.0f;   // range plus the own body radius
    math::Vec3 focus;     // where the trail and the name tag aim
    float distance = 0.0f;  // horizontal, own character to focus
    bool usable = false;
    bool out_of_range = false;
    // The candidate search's room, kept between calls; not part of the answer.
    std::vector<game::NearbyTarget> candidates;
};

// Nothing for a slot past the bar, an empty slot, a skill the table lacks or
// a passive skill (with a skill id: the slot is not looked at).
std::optional<SkillAimState> compute_skill_aim(const game::GameState& state, const AimInput& input);
// The same into a state the caller keeps, so a steady frame reuses its list;
// false where the other form gives nothing.
bool compute_skill_aim(const game::GameState& state, const AimInput& input, SkillAimState& out);

// The actor's horizontal distance to the aim point, when it is found and lies
// inside the aim cone around the direction from the own position.
std::optional<float> aim_cone_distance(const game::GameState& state, math::Vec3 own, float direction_x,
                                       float direction_z, math::Vec3 aim_point, std::uint32_t id,
                                       std::uint16_t kind);
// Whether some candidate stands within its body radius plus `radius` of the own position.
bool any_actor_within(const game::GameState& state, std::span<const game::NearbyTarget> candidates,
                      math::Vec3 own, float radius);

}  // namespace vanto::skill
