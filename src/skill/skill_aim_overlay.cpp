#include "skill/skill_aim_overlay.hpp"

namespace vanto::skill {

void draw_skill_aim(const game::GameState& state, const AimInput& input, ui::FontCell& fonts, ui::UiDrawList& list,
                    std::uint32_t width, std::uint32_t height) {
    SkillAimState room;
    draw_skill_aim(state, input, fonts, list, width, height, room);
}

void draw_skill_aim(const game::GameState&, const AimInput&, ui::FontCell&, ui::UiDrawList&, std::uint32_t,
                    std::uint32_t, SkillAimState&) {}

}  // namespace vanto::skill
