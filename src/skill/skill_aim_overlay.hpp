#pragma once
// The touch aim overlay: while a skill button is held, the reach around the
// own character, the aim point, the targets in reach, the covered area, a
// moving chevron trail and the locked target's ring and name tag, appended
// to the frame's interface draw list.
#include <cstdint>

#include "skill/skill_aim.hpp"
#include "ui/draw_list.hpp"
#include "ui/font.hpp"

namespace vanto::game {
struct GameState;
}
namespace vanto::skill {

// Draws the aim of `input` on a width x height screen with the game camera;
// nothing when compute_skill_aim gives no state. Holds the font system for
// the name tag only.
void draw_skill_aim(const game::GameState& state, const AimInput& input, ui::FontCell& fonts, ui::UiDrawList& list,
                    std::uint32_t width, std::uint32_t height);
// The same, reusing the caller's aim state between frames.
void draw_skill_aim(const game::GameState& state, const AimInput& input, ui::FontCell& fonts, ui::UiDrawList& list,
                    std::uint32_t width, std::uint32_t height, SkillAimState& room);

}  // namespace vanto::skill
