#include "client/stage_settings.hpp"

#include <utility>

#include "game/game_state.hpp"
#include "ui/font.hpp"

namespace vanto::client {

namespace {
std::optional<std::filesystem::path> options_path(const std::filesystem::path& root) {
    if (root.empty()) return std::nullopt;
    return root / settings::kOptionsFileName;
}
}  // namespace

StageSettings::StageSettings(game::GameState& state, const std::filesystem::path& root,
                             gamesettings::SettingsHandoffs handoffs, gamesettings::HudElementDefaults defaults)
    : state_(state),
      hud_{.path = options_path(root)},
      target_{hud_, state.settings.key_bindings, root, std::move(handoffs), defaults} {
    lend();
    gamesettings::install_settings_overlay(overlay_, windows_, hud_, state_.settings.key_bindings,
                                           std::move(defaults), {});
    // The key-binding window has a row of its own in the frame's stacking
    // order, above the windows the overlay pass lies under.
    overlay_.set_step(gamesettings::OverlayStep::key_binding_window, {});
}

void StageSettings::accept_handoffs(const gamesettings::SettingsHandoffs& offered) {
    gamesettings::SettingsHandoffs& own = target_.handoffs;
    const auto take = [](auto& mine, const auto& theirs) {
        if (theirs) mine = theirs;
    };
    take(own.apply_sound, offered.apply_sound);
    take(own.end_movement, offered.end_movement);
    take(own.forget_joystick_anchor, offered.forget_joystick_anchor);
    take(own.open_auto_potion, offered.open_auto_potion);
    take(own.close_skill_window, offered.close_skill_window);
    take(own.notice, offered.notice);
    if (offered.clear_touch_input) {
        own.clear_touch_input = [gestures = std::move(own.clear_touch_input), skills = offered.clear_touch_input] {
            if (gestures) gestures();
            skills();
        };
    }
}

void StageSettings::set_overlay_step(gamesettings::OverlayStep step, gamesettings::OverlayDraw draw) {
    overlay_.set_step(step, std::move(draw));
}

void StageSettings::set_editor_pieces(gamesettings::EditorScreenPieces pieces) {
    overlay_.set_step(gamesettings::OverlayStep::editor_screen,
                      [this, pieces = std::move(pieces)](ui::UiDrawList& list, const gamesettings::OverlayFrame& f) {
                          gamesettings::draw_editor_screen(list, f, windows_.editor, hud_, target_.element_defaults,
                                                           pieces);
                      });
}

std::array<ui::UiRect, settings::kHudElementCount> StageSettings::editor_rects(std::uint32_t w, std::uint32_t h) const {
    if (!windows_.editor.working) return {};
    return gamesettings::hud_element_rects(*windows_.editor.working, hud_.touch_layout, target_.element_defaults, w, h);
}

void StageSettings::lend() {
    hud_.touch_layout = state_.settings.touch_layout;
    hud_.layout = state_.settings.hud_layout;
    hud_.options = *state_.settings.options;
}

void StageSettings::take_back() {
    state_.settings.touch_layout = hud_.touch_layout;
    state_.settings.hud_layout = hud_.layout;
    *state_.settings.options = hud_.options;
}

void StageSettings::note_pointer(const ui::FrameInput& input) {
    pointer_ = {static_cast<float>(input.cursor[0]), static_cast<float>(input.cursor[1])};
}

void StageSettings::open_settings() {
    windows_.settings.settings_open = true;
    windows_.settings.drag = {};
}

void StageSettings::close_settings() {
    windows_.settings.settings_open = false;
    windows_.settings.drag = {};
}

void StageSettings::open_key_bindings() {
    gamesettings::KeyBindingWindowState& b = windows_.bindings;
    b.key_bindings_open = true;
    b.capture_row.reset();
    b.drag = {};
}

void StageSettings::close_key_bindings() {
    gamesettings::KeyBindingWindowState& b = windows_.bindings;
    b.key_bindings_open = false;
    b.capture_row.reset();
    b.drag = {};
}

bool StageSettings::key_binding_input(const ui::FrameInput& input, std::uint32_t w, std::uint32_t h) {
    if (!key_bindings_open()) return false;
    note_pointer(input);
    lend();
    gamesettings::handle_key_binding_input(windows_, target_, input, w, h);
    take_back();
    return true;
}

bool StageSettings::field_input(const ui::FrameInput& input, std::uint32_t w, std::uint32_t h) {
    // The key-binding window had the frame's input in its own step; it still
    // holds the field while it is open.
    if (key_bindings_open()) return true;
    if (!settings_open() && !editing()) return false;
    note_pointer(input);
    lend();
    const bool took = gamesettings::update_settings_windows(windows_, target_, input, w, h);
    take_back();
    return took;
}

void StageSettings::draw_overlay(ui::UiDrawList& list, ui::FontCell& fonts, std::uint32_t w, std::uint32_t h) {
    // Every step of the pass draws only in its own state.
    lend();
    overlay_.draw(list, gamesettings::OverlayFrame{fonts, w, h, pointer_}, editing());
}

void StageSettings::draw_key_binding_window(ui::UiDrawList& list, ui::FontCell& fonts, std::uint32_t w,
                                            std::uint32_t h) {
    if (!key_bindings_open()) return;
    lend();
    gamesettings::key_binding_window(list, windows_.bindings, state_.settings.key_bindings, hud_.touch_layout, fonts,
                                     w, h, pointer_);
}

}  // namespace vanto::client
