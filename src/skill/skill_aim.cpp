#include "skill/skill_aim.hpp"

namespace vanto::skill {

std::optional<SkillAimState> compute_skill_aim(const game::GameState& state, const AimInput& input) {
    SkillAimState out;
    if (!compute_skill_aim(state, input, out)) return std::nullopt;
    return out;
}

bool compute_skill_aim(const game::GameState&, const AimInput&, SkillAimState&) { return false; }

std::optional<float> aim_cone_distance(const game::GameState&, math::Vec3, float, float, math::Vec3, std::uint32_t,
                                       std::uint16_t) {
    return std::nullopt;
}

bool any_actor_within(const game::GameState&, std::span<const game::NearbyTarget>, math::Vec3, float) { return false; }

}  // namespace vanto::skill
