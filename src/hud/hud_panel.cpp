#include "hud/hud_panel.hpp"

#include <algorithm>

#include "ui/hud_layouts.hpp"

namespace vanto::hud {

ui::UiRect layout_hud_panel(const settings::HudLayout& layout, std::uint32_t element, const ui::UiRect& default_rect,
                            std::uint32_t screen_w, std::uint32_t screen_h, bool pointer_rows) {
    const settings::ElementPlacement* row = nullptr;
    if (pointer_rows && element >= kFirstHudPanel && element <= kLastHudPanel) {
        row = &layout.pc_panels[element - kFirstHudPanel];
    } else if (element < kHudElements) {
        row = &layout.elements[element];
    } else {
        return default_rect;  // callers never ask beyond the rows; nothing is read for it
    }
    const float W = static_cast<float>(screen_w), H = static_cast<float>(screen_h);
    const ui::UiRect& d = default_rect;
    float cx = d.left + d.width / 2.0f, cy = d.top + d.height / 2.0f, k = 1.0f;
    if (row->custom == kPlacedRow) {
        cx = row->x * W;
        cy = row->y * H;
        k = row->scale;
    }
    const float w = std::min(d.width * k, W), h = std::min(d.height * k, H);
    const float left = std::min(std::max(cx - w / 2.0f, 0.0f), W - w);
    const float top = std::min(std::max(cy - h / 2.0f, 0.0f), H - h);
    return {left, left + w, top, top + h, w, h};
}

RoundButton round_button_in(const ui::UiRect& placed) {
    return {{placed.left + placed.width / 2.0f, placed.top + placed.height / 2.0f}, placed.width / 2.0f};
}

ui::UiRect round_button_box(const RoundButton& b) {
    return {b.centre.x - b.radius, b.centre.x + b.radius, b.centre.y - b.radius, b.centre.y + b.radius,
            2.0f * b.radius, 2.0f * b.radius};
}

std::array<ui::UiRect, 4> touch_button_boxes(const TouchButtonSources& sources, std::uint32_t screen_w,
                                             std::uint32_t screen_h) {
    if (!sources.touch_layout) return {};
    static const settings::HudLayout kDefaultLayout{};
    const settings::HudLayout& layout = sources.own_layout ? *sources.own_layout : kDefaultLayout;
    const ui::WidePanelLayout dock = ui::compute_wide_panel_scale(screen_w, screen_h);
    auto action_button = [&](std::uint32_t element, std::size_t dock_button) {
        const ui::UiPoint c = dock.buttons[dock_button];
        const float r = dock.radius;
        const ui::UiRect square = ui::UiRect::from_xywh(c.x - r, c.y - r, 2.0f * r, 2.0f * r);
        return round_button_box(
            round_button_in(layout_hud_panel(layout, element, square, screen_w, screen_h, false)));
    };
    return {action_button(kAutoHuntElement, kAutoHuntDockButton), action_button(kBattleIdleElement, kBattleIdleDockButton),
            round_button_box(sources.auto_potion), round_button_box(sources.quick_chat)};
}

}  // namespace vanto::hud
