#pragma once
// Small pieces of the frame beside the HUD layout: the key-binding remap that
// turns the frame input into the key-bound input the windows read, the test
// that hides the game menu behind covering windows, the skill bar's step with
// the placed panels it hands the HUD layout editor, the pet status panel under
// the status panel's icons, and the quest journal's geometry.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "hud/hud.hpp"
#include "rules/icon_fields.hpp"
#include "settings/key_bindings.hpp"
#include "ui/cfg.hpp"
#include "ui/draw_list.hpp"
#include "ui/font.hpp"
#include "ui/frame_input.hpp"
#include "ui/input_gate.hpp"

namespace vanto::hud {

// The player's bindings with the mouse pass-through flag beside them: set
// when no binding drives a mouse button, so a list without mouse actions
// leaves the buttons as they are.
struct KeyBindingList {
    std::vector<settings::KeyBinding> bindings;
    bool mouse_pass_through = true;
};
// The list with its flag worked out.
KeyBindingList make_key_binding_list(std::vector<settings::KeyBinding> bindings);

// Each binding's source (the player's key or button) drives its target (the
// default key or button the game's action listens to).
ui::FrameInput apply_key_bindings(const KeyBindingList& list, const ui::FrameInput& input);

// The game menu panel is not drawn while this holds. Window states are asked
// of the windows' gate entries; a window not registered reads closed.
bool game_menu_hidden(const ui::InputGate& gate, bool touch_layout);

// The placed rectangles of elements 25..34 the HUD layout editor draws and drags.
inline constexpr std::uint32_t kFirstEditorElement = 25;
inline constexpr std::size_t kEditorElements = 10;
using EditorRects = std::array<ui::UiRect, kEditorElements>;

// The skill bar's own step, registered by the skill bar: true when it took the pointer.
using SkillBarStep = std::function<bool(const ui::FrameInput& input, std::uint32_t w, std::uint32_t h)>;

// Stores the editor's rectangles while it is open (`editor` present), then
// runs the skill bar; nothing taken while no skill bar is registered.
bool run_skill_bar_step(const HudView& view, EditorRects* editor, const SkillBarStep& skill_bar,
                        const ui::FrameInput& input, std::uint32_t w, std::uint32_t h);

// The pet as the pets owner reports it.
struct PetStatus {
    std::string name;
    std::int32_t satiety = 0;  // 0..1000
    std::optional<rules::ItemIconFields> card_icon;  // none: no card or not in the item table
};
inline constexpr float kPetPanelWidth = 134.0f;
inline constexpr float kPetPanelHeight = 32.0f;
inline constexpr std::uint32_t kPetPanelFill = 0xCD181C20u;
inline constexpr std::uint32_t kPetPanelBorder = 0xFF727579u;
inline constexpr std::uint32_t kPetNameColour = 0xFFF4E5B8u;
inline constexpr std::uint32_t kPetNamePoints = 8;
inline constexpr std::uint32_t kGameTextStyleWord = ui::kStandardStyleWord;

// The panel's place, 8 below the buff row; it is also the HUD pet button.
ui::UiRect pet_status_panel_rect(const HudView& view, std::uint32_t w, std::uint32_t h);
// Nothing while no pet is present.
void draw_pet_status_panel(ui::UiDrawList& list, const HudView& view, const std::optional<PetStatus>& pet,
                           const ui::UiConfig& config, ui::FontCell& fonts, std::uint32_t w, std::uint32_t h);

struct QuestWindowLayout {
    ui::UiRect window, header, close, first_tab, second_tab, list;
    float row_height = 0;
    ui::UiRect detail;
    std::array<ui::UiRect, 4> actions{};
    std::uint64_t text_size = 0;
    std::uint8_t touch = 0;
};
QuestWindowLayout quest_window_layout(std::uint32_t w, std::uint32_t h, bool touch);

}  // namespace vanto::hud
