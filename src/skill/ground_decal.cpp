#include "skill/ground_decal.hpp"

namespace vanto::skill {

float aim_ground_height(const game::GameState&, float, float, float reference_y) { return reference_y; }

void draw_ground_decal(const game::GameState&, ui::UiDrawList&, const math::Mat4&, float, float, math::Vec3, float,
                       std::string_view, std::uint32_t, float) {}

void draw_ground_polygon(ui::UiDrawList&, const math::Mat4&, float, float, std::span<const math::Vec3>, std::uint32_t,
                         std::uint32_t, float) {}

}  // namespace vanto::skill
