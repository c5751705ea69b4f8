#include "skill/skillui/touch_hud.hpp"

#include <algorithm>
#include <cmath>

#include "skill/skillui/touch.hpp"
#include "ui/hud_layouts.hpp"
#include "ui/ui_text_draw.hpp"

namespace vanto::skill {

hud::RoundButton change_target_button(const settings::HudLayout* layout, std::uint32_t w, std::uint32_t h) {
    const ui::CompactPanelLayout ring = ui::compute_compact_panel_scale(w, h);
    const auto entry = std::find_if(ring.buttons.begin(), ring.buttons.end(),
                                    [](const ui::RingButton& b) { return b.kind == kChangeTargetButton; });
    if (entry == ring.buttons.end()) return {};
    const hud::RoundButton placed{entry->centre, entry->radius};
    if (!layout) return placed;
    const ui::UiRect square = hud::round_button_box(placed);
    return hud::round_button_in(hud::layout_hud_panel(*layout, kChangeTargetPanel, square, w, h, false));
}

void draw_flat_hud_button(ui::UiDrawList& list, ui::FontCell& fonts, std::uint32_t icon, float x, float y, float size,
                          std::string_view label, std::uint32_t icon_colour, std::uint32_t label_colour, bool pressed) {
    const float side = 1.95f * size * (pressed ? 0.88f : 1.0f);
    const float cy = label.empty() ? y : y - 0.26f * size;
    const float u = static_cast<float>(icon) / 10.0f;
    ui::push_sprite_quad(list, kFlatButtonImage, ui::UiRect::from_xywh(x - side / 2, cy - side / 2, side, side),
                         ui::UiRect{u, u + 0.1f, 0.0f, 1.0f, 0.1f, 1.0f}, icon_colour);
    if (label.empty()) return;
    const auto points = static_cast<std::uint32_t>(std::clamp(std::round(0.42f * size), 8.0f, 12.0f));
    ui::push_text_centered_x(list, fonts, points, x, cy + 0.36f * side, label_colour, label);
}

void draw_touch_hud(ui::UiDrawList& list, ui::FontCell& fonts, const SkillUiState& ui, const game::GameState& state,
                    const settings::HudLayout* layout, std::uint32_t w, std::uint32_t h) {
    if (!state.settings.touch_layout || w == 0 || h == 0) return;
    const hud::RoundButton target = change_target_button(layout, w, h);
    if (!(target.radius > 0.0f)) return;
    draw_flat_hud_button(list, fonts, kChangeTargetIcon, target.centre.x, target.centre.y, target.radius, {},
                         kFlatIconColour, kFlatLabelColour, ui.pressed_button.kind == kChangeTargetButton);
}

}  // namespace vanto::skill
