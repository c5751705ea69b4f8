#pragma once
// The game stage's settings windows: the settings window, the HUD layout
// editor and the "Mouse & Keyboard" window, working on the game state's own
// records. The windows change one HudSettings record while the game keeps
// its options, HUD layout and layout flag apart; each step lends the game's
// values to that record and takes them back afterwards, so what a window
// changes is what the rest of the game reads on the same frame.
#include <cstdint>
#include <filesystem>

#include "gamesettings/overlay.hpp"
#include "gamesettings/settings_windows.hpp"
#include "settings/options_file.hpp"
#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"

namespace vanto::game {
struct GameState;
}
namespace vanto::ui {
class FontCell;
}

namespace vanto::client {

class StageSettings {
public:
    // `root`: the client folder both settings files are saved to (empty: nothing is saved).
    StageSettings(game::GameState& state, const std::filesystem::path& root, gamesettings::SettingsHandoffs handoffs,
                  gamesettings::HudElementDefaults defaults);
    StageSettings(const StageSettings&) = delete;
    StageSettings& operator=(const StageSettings&) = delete;

    // Hand-offs another feature offers: each entry it fills replaces the
    // stage's own, but for the touch input's reset, which runs beside it.
    void accept_handoffs(const gamesettings::SettingsHandoffs& offered);

    // The overlay pass's steps and the editor screen's pieces other features
    // draw in their own state (the skill aim, the touch HUD or the tray, the
    // skill window).
    void set_overlay_step(gamesettings::OverlayStep step, gamesettings::OverlayDraw draw);
    void set_editor_pieces(gamesettings::EditorScreenPieces pieces);

    // The game menu's openers and closers.
    void open_settings();
    void close_settings();
    void open_key_bindings();
    void close_key_bindings();

    // The key-binding window's step of the window input pass, with the main
    // input: a key pressed to rebind is the key itself, not what a binding
    // makes of it. True while the window is open.
    bool key_binding_input(const ui::FrameInput& input, std::uint32_t w, std::uint32_t h);
    // The field input pass's first step: the editor or the settings window
    // takes the frame's input. True when a window holds the input (the
    // key-binding window too, whose input its own step took).
    bool field_input(const ui::FrameInput& input, std::uint32_t w, std::uint32_t h);

    // The overlay pass (the settings window, the editor screen) and the
    // key-binding window, each where the frame stacks it.
    void draw_overlay(ui::UiDrawList& list, ui::FontCell& fonts, std::uint32_t w, std::uint32_t h);
    void draw_key_binding_window(ui::UiDrawList& list, ui::FontCell& fonts, std::uint32_t w, std::uint32_t h);

    bool settings_open() const { return windows_.settings.settings_open; }
    bool key_bindings_open() const { return windows_.bindings.key_bindings_open; }
    bool editing() const { return windows_.editor.working.has_value(); }
    // The editor's working copy, which the HUD shows while it is open.
    const settings::HudLayout* working_layout() const {
        return windows_.editor.working ? &*windows_.editor.working : nullptr;
    }
    const gamesettings::SettingsWindows& windows() const { return windows_; }
    // The rectangles the editor selects, drags and frames, from its working
    // copy (all width 0 while it is closed).
    std::array<ui::UiRect, settings::kHudElementCount> editor_rects(std::uint32_t w, std::uint32_t h) const;

private:
    void lend();
    void take_back();
    void note_pointer(const ui::FrameInput& input);

    game::GameState& state_;
    settings::HudSettings hud_;
    gamesettings::SettingsWindows windows_;
    gamesettings::SettingsTarget target_;
    gamesettings::OverlayPass overlay_;
    ui::UiPoint pointer_{-1, -1};  // where the windows last saw the pointer
};

}  // namespace vanto::client
