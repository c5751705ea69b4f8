#include "gamesettings/overlay.hpp"

#include <utility>

#include "ui/font.hpp"

namespace vanto::gamesettings {

void OverlayPass::set_step(OverlayStep step, OverlayDraw draw) { steps_[static_cast<std::size_t>(step)] = std::move(draw); }

void OverlayPass::draw(ui::UiDrawList& list, const OverlayFrame& frame, bool editing) const {
    auto run = [&](OverlayStep s) {
        if (const auto& d = steps_[static_cast<std::size_t>(s)]) d(list, frame);
    };
    run(OverlayStep::world_texts);
    if (editing) {
        run(OverlayStep::editor_screen);
        return;
    }
    for (OverlayStep s : {OverlayStep::skill_aim, OverlayStep::action_ring_or_skill_info, OverlayStep::skill_window,
                          OverlayStep::settings_window, OverlayStep::key_binding_window}) {
        run(s);
    }
}

void draw_editor_screen(ui::UiDrawList& list, const OverlayFrame& frame, const HudEditorState& editor,
                        const settings::HudSettings& hud, const HudElementDefaults& defaults,
                        const EditorScreenPieces& pieces) {
    if (!editor.working) return;
    const bool touch = hud.touch_layout;
    const auto rects = hud_element_rects(*editor.working, touch, defaults, frame.w, frame.h);
    if (!touch && pieces.skill_info_text) pieces.skill_info_text(list, frame);
    ui::push_quad_command(list, ui::UiRect::from_xywh(0, 0, static_cast<float>(frame.w), static_cast<float>(frame.h)),
                          0x4A020304);
    if (touch) {
        if (pieces.action_ring) pieces.action_ring(list, frame);
        if (pieces.quick_slots) pieces.quick_slots(list, frame);
        const ui::UiRect& menu = rects[kMenuElement];
        if (menu.height > 0) {
            ui::push_bordered_rect(list, menu, 0xEE171B20, 0xFFD5B479);
            const float side = 0.6f * std::min(menu.width, menu.height);
            const float cx = menu.left + menu.width / 2, cy = menu.top + menu.height / 2;
            // The menu icon: the three-line cell of the field action sheet.
            ui::push_sprite_quad(list, "@field-actions.png", ui::UiRect::from_xywh(cx - side / 2, cy - side / 2, side, side),
                                 ui::UiRect{0.6069f, 0.7727f, 0.0355f, 0.2013f, 0.1658f, 0.1658f}, 0xFFD5B479);
        }
    }
    if (pieces.skill_bar_preview) pieces.skill_bar_preview(list, frame);
    draw_hud_layout_editor(list, editor, touch, frame.fonts, frame.w, frame.h, rects);
}

void install_settings_overlay(OverlayPass& pass, const SettingsWindows& windows, const settings::HudSettings& hud,
                              const std::vector<settings::KeyBinding>& bindings, HudElementDefaults defaults,
                              EditorScreenPieces pieces) {
    pass.set_step(OverlayStep::settings_window, [&windows, &hud](ui::UiDrawList& list, const OverlayFrame& f) {
        settings_window(list, windows.settings, hud, f.fonts, f.w, f.h, f.pointer);
    });
    pass.set_step(OverlayStep::key_binding_window, [&windows, &hud, &bindings](ui::UiDrawList& list, const OverlayFrame& f) {
        key_binding_window(list, windows.bindings, bindings, hud.touch_layout, f.fonts, f.w, f.h, f.pointer);
    });
    pass.set_step(OverlayStep::editor_screen, [&windows, &hud, defaults = std::move(defaults),
                                               pieces = std::move(pieces)](ui::UiDrawList& list, const OverlayFrame& f) {
        draw_editor_screen(list, f, windows.editor, hud, defaults, pieces);
    });
}

}  // namespace vanto::gamesettings
