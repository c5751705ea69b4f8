#include "battle/pk_combo.hpp"

#include <algorithm>
#include <cmath>

#include "game/game_state.hpp"
#include "game/world_input.hpp"
#include "render/camera.hpp"

namespace vanto::battle {

namespace pk_combo_detail {

struct Stage {
    float start;
    float end;
    float scale;
    float opacity;
};
// Each stage shows from its start to its end, then fades out over a quarter second.
constexpr std::array<Stage, 5> kStages{{{0.0f, 0.2f, 2.4f, 100.0f / 255.0f},
                                        {0.1f, 0.3f, 1.7f, 100.0f / 255.0f},
                                        {0.2f, 3.2f, 1.0f, 100.0f / 255.0f},
                                        {3.1f, 3.3f, 0.7f, 100.0f / 255.0f},
                                        {3.2f, 3.4f, 0.5f, 1.0f}}};
constexpr float kFadeRate = 4.0f;

// The stage's opacity at age v; 0 before it starts and once it has faded.
float stage_opacity(const Stage& s, float v) {
    if (v < s.start) return 0.0f;
    if (v <= s.end) return s.opacity;
    return std::max(s.opacity * (1.0f - kFadeRate * (v - s.end)), 0.0f);
}

}  // namespace pk_combo_detail

void draw_pk_combo_banner(const game::GameState& state, const ui::UiConfig& config, std::uint32_t w, std::uint32_t h,
                          ui::UiDrawList& list) {
    using namespace pk_combo_detail;
    const auto& slots = state.tick.kill_streak;
    if (std::none_of(slots.begin(), slots.end(), [](const game::TimedBanner& b) { return b.on; })) return;
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    const math::Vec3 p = state.own_actor.position;
    const math::Vec4 c = math::transform({p.x, p.y + kPkComboAnchorRise, p.z, 1.0f},
                                         render::camera_view_projection(game::game_camera_inputs(state), w, h));
    const float anchor = c.w <= 0.001f ? W / 2 : (c.x / c.w * 0.5f + 0.5f) * W;
    const ui::ControlCfg* place = ui::find_ui_control(config, kPkComboPosition);
    const float top = H * (place ? place->rect.top : kPkComboDefaultTop) / 768.0f;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i].on) continue;
        const ui::ControlCfg* ctl = ui::find_ui_control(config, kPkComboControls[i]);
        if (!ctl || ctl->texture.empty()) continue;
        const float cw = ctl->rect.width, ch = ctl->rect.height;
        const float centre = top + ch / 2;
        for (const Stage& s : kStages) {
            const float a = std::clamp(stage_opacity(s, slots[i].age), 0.0f, 1.0f);
            if (a <= 0.0f) continue;
            const auto alpha = static_cast<std::uint32_t>(std::lround(a * 255.0f));
            const float left = std::round(anchor - cw * s.scale / 2);
            ui::push_sprite_quad(list, ctl->texture,
                                 ui::UiRect::from_xywh(left, centre - ch * s.scale / 2, cw * s.scale, ch * s.scale),
                                 ctl->texture_rect, (alpha << 24) | 0xFFFFFFu);
        }
    }
}

}  // namespace vanto::battle
