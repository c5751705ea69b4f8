#pragma once
// The field screen's overlay pass: the draw steps that lie over every other
// window, in a fixed order. The floating world texts come first; then, while
// the HUD layout editor is not active, the skill aim overlay, the touch action
// ring or the skill information text, the skill window, the settings window
// and the key-binding window; while the editor is active, the editor screen
// instead. Each step belongs to its owner, which installs it; a step nobody
// installed draws nothing.
#include <array>
#include <cstdint>
#include <functional>

#include "gamesettings/settings_windows.hpp"
#include "ui/draw_list.hpp"

namespace vanto::ui {
class FontCell;
}

namespace vanto::gamesettings {

enum class OverlayStep : std::uint8_t {
    world_texts,
    skill_aim,
    action_ring_or_skill_info,
    skill_window,
    settings_window,
    key_binding_window,
    editor_screen,
};
inline constexpr std::size_t kOverlayStepCount = 7;

struct OverlayFrame {
    ui::FontCell& fonts;
    std::uint32_t w = 0, h = 0;
    ui::UiPoint pointer;
};

using OverlayDraw = std::function<void(ui::UiDrawList&, const OverlayFrame&)>;

class OverlayPass {
public:
    void set_step(OverlayStep step, OverlayDraw draw);
    // `editing`: the HUD layout editor is active.
    void draw(ui::UiDrawList& list, const OverlayFrame& frame, bool editing) const;

private:
    std::array<OverlayDraw, kOverlayStepCount> steps_{};
};

// What the editor screen borrows from the HUD and skill owners, each drawn in
// its own state; empty hooks draw nothing.
struct EditorScreenPieces {
    OverlayDraw skill_info_text;    // PC layout
    OverlayDraw action_ring;        // touch layout
    OverlayDraw quick_slots;        // touch layout
    OverlayDraw skill_bar_preview;  // with the working copy
};

// The editor screen: in the PC layout the skill information text, a shade over
// the screen, in the touch layout the action ring, the quick-item slots and the
// "Menu" element, the skill bar preview, then the editor itself.
void draw_editor_screen(ui::UiDrawList& list, const OverlayFrame& frame, const HudEditorState& editor,
                        const settings::HudSettings& hud, const HudElementDefaults& defaults,
                        const EditorScreenPieces& pieces);

// Installs the settings window, the key-binding window and the editor screen
// as their steps; the referenced state must outlive the pass.
void install_settings_overlay(OverlayPass& pass, const SettingsWindows& windows, const settings::HudSettings& hud,
                              const std::vector<settings::KeyBinding>& bindings, HudElementDefaults defaults,
                              EditorScreenPieces pieces);

}  // namespace vanto::gamesettings
