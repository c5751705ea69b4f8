#pragma once
// The three in-game settings windows as one feature: the settings window (five
// tabs of options, every choice applied and saved at once), the HUD layout
// editor (a working copy of the HUD layout, Save or Cancel) and the "Mouse &
// Keyboard" window (rebinding with swaps, restore defaults). Each window has
// its own state here, an input step the field input pass calls once per frame
// and a draw step of the overlay pass (gamesettings/overlay.hpp). The game
// menu opens the windows by their open flags.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_codes.hpp"
#include "settings/key_bindings.hpp"
#include "settings/options_file.hpp"
#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"

namespace vanto::ui {
class FontCell;
}

namespace vanto::gamesettings {

using platform::kKeyEscape;

// A press in the settings row list becomes a drag past this many pixels of
// vertical movement.
inline constexpr float kSettingsDragThreshold = 8.0f;

enum class DragPhase : std::uint8_t { ended, pressed, dragging };

// The drag tracker of a scrolling list.
struct ListDrag {
    float y_at_press = 0;
    float scroll_at_press = 0;
    DragPhase phase = DragPhase::ended;
    bool in_list = false;  // the press was on the list, so it may scroll it
};

struct SettingsWindowState {
    bool settings_open = false;
    std::uint8_t settings_tab = 0;  // 0..4
    float settings_scroll = 0;      // pixels the row list is scrolled down
    ListDrag drag;
};

struct KeyBindingWindowState {
    bool key_bindings_open = false;
    std::optional<std::size_t> capture_row;  // the row waiting for a new key
    std::size_t binding_scroll = 0;          // first visible row
    ListDrag drag;
};

// The editor is active while the working copy exists.
struct HudEditorState {
    std::optional<settings::HudLayout> working;
    std::uint32_t selected = 0;
    struct {
        bool active = false;
        ui::UiPoint press;
        ui::UiPoint centre;  // the element's centre at the press
    } drag;
};

// What the HUD state keeps of the three windows.
struct SettingsWindows {
    SettingsWindowState settings;
    KeyBindingWindowState bindings;
    HudEditorState editor;
};

// A HUD element's rectangle as its owner answers it, and whether the HUD shows
// it now (a hidden element has no rectangle to edit). Most owners give the
// default place, which the layout then moves and sizes; an owner that lays its
// element out from the layout itself (the touch controls, which stand in a
// ring around "Attack") gives it `placed`.
struct HudElementDefault {
    ui::UiRect rect;
    bool shown = true;
    bool placed = false;
};
using HudElementDefaults = std::function<HudElementDefault(const settings::HudLayout& layout, std::uint32_t element,
                                                           std::uint32_t w, std::uint32_t h)>;

// What a choice hands to the owners of other state. Empty hooks do nothing.
struct SettingsHandoffs {
    // The sound levels, after every applied choice (the shell passes
    // client::apply_sound_options).
    std::function<void(const settings::ClientOptions&)> apply_sound;
    // Layout switch: ends a movement in progress with a final move request.
    std::function<void()> end_movement;
    // Layout switch: clears the pressed skill, the dragged slot and the joystick.
    std::function<void()> clear_touch_input;
    // Joystick row: forgets the floating joystick's anchor point.
    std::function<void()> forget_joystick_anchor;
    // "Auto Potion" row: sets the auto-potion window's open flag.
    std::function<void()> open_auto_potion;
    // Escape on the settings window also closes the skill window.
    std::function<void()> close_skill_window;
    // A HUD notice ("Could not save bindings: ...").
    std::function<void(std::string)> notice;
};

// The game state the windows change: the HUD settings (options, layout flag,
// HUD layout, the settings file's path), the key bindings and the client root
// their file goes to.
struct SettingsTarget {
    settings::HudSettings& hud;
    std::vector<settings::KeyBinding>& bindings;
    std::filesystem::path client_root;
    SettingsHandoffs handoffs;
    HudElementDefaults element_defaults;
};

// ---- The settings window ----

// The option the row's setting currently maps to; none for the action rows.
std::optional<std::size_t> settings_current_option(const settings::HudSettings& hud, std::uint32_t row_id);
// Applies option `index` of the row with id `row_id`, then the sound levels,
// then saves the settings file.
void apply_settings_choice(SettingsWindows& windows, SettingsTarget& target, std::uint32_t row_id, std::size_t index);
// The frame's input while the settings window is open; nothing when it is closed.
void handle_settings_window_input(SettingsWindows& windows, SettingsTarget& target, const ui::FrameInput& input,
                                  std::uint32_t w, std::uint32_t h);
// Draws the window while it is open.
void settings_window(ui::UiDrawList& list, const SettingsWindowState& state, const settings::HudSettings& hud,
                     ui::FontCell& fonts, std::uint32_t w, std::uint32_t h, ui::UiPoint pointer);

// ---- The HUD layout editor ----

inline constexpr std::uint32_t kChatElement = 26;
inline constexpr std::uint32_t kAttackElement = 9;
inline constexpr std::uint32_t kMenuElement = 21;
inline constexpr float kPlacementScaleStep = 0.1f;
inline constexpr float kSkillScaleStep = 0.1f;

// The element names the editor shows, 0..36.
std::string_view hud_element_name(std::uint32_t element);
bool is_hud_panel(std::uint32_t element);

// Starts editing on a copy of the saved layout with Chat (PC) or Attack (touch) selected.
void start_hud_editor(HudEditorState& editor, const settings::HudSettings& hud);

// Every element's rectangle as the HUD places it with `layout`; a hidden
// element's rectangle is all zeros.
std::array<ui::UiRect, settings::kHudElementCount> hud_element_rects(const settings::HudLayout& layout, bool touch,
                                                                     const HudElementDefaults& defaults,
                                                                     std::uint32_t w, std::uint32_t h);

struct EditorButton {
    std::string_view label;
    ui::UiRect rect;
};
// The editor's buttons in grid order for the selected element.
std::vector<EditorButton> hud_settings_panel(std::uint32_t selected, bool pc_layout, std::uint32_t w, std::uint32_t h,
                                             std::span<const ui::UiRect> rects);

void handle_hud_editor_input(SettingsWindows& windows, SettingsTarget& target, const ui::FrameInput& input,
                             std::uint32_t w, std::uint32_t h);
void draw_hud_layout_editor(ui::UiDrawList& list, const HudEditorState& editor, bool touch, ui::FontCell& fonts,
                            std::uint32_t w, std::uint32_t h, std::span<const ui::UiRect> rects);

// ---- The key-binding window ----

struct KeyBindingLayout {
    ui::UiRect window, list, close_icon, restore_button, close_button;
    float row_height = 30;
    std::uint32_t text_size = 10;
    std::size_t visible_rows = 1;
};
KeyBindingLayout key_binding_layout(std::uint32_t w, std::uint32_t h, bool touch);

void handle_key_binding_input(SettingsWindows& windows, SettingsTarget& target, const ui::FrameInput& input,
                              std::uint32_t w, std::uint32_t h);
void key_binding_window(ui::UiDrawList& list, const KeyBindingWindowState& state,
                        const std::vector<settings::KeyBinding>& bindings, bool touch, ui::FontCell& fonts,
                        std::uint32_t w, std::uint32_t h, ui::UiPoint pointer);

// ---- The input step ----

// The field input pass's step for the three windows: whichever was open at
// the start of the pass takes the frame's input (the key-binding window, else
// the editor, else the settings window). True when one did: the rest of the
// field then ignores the pointer and the keys.
bool update_settings_windows(SettingsWindows& windows, SettingsTarget& target, const ui::FrameInput& input,
                             std::uint32_t w, std::uint32_t h);

}  // namespace vanto::gamesettings
