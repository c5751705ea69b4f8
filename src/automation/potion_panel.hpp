#pragma once
// The automatic potion's round HUD button and its window: the button shows
// whether the potion is on and opens the window, where the potion is switched
// on, each bar's mark set in steps of 5 % and its potion chosen or left to
// the bag. Every change is saved at once.
#include <array>
#include <cstdint>
#include <optional>

#include "hud/hud.hpp"
#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"
#include "ui/input_gate.hpp"

namespace vanto::game {
struct GameState;
}
namespace vanto::ui {
class FontCell;
}

namespace vanto::automation {

// The window's open flag and whether the pointer's press began on the
// button (closed) or outside the panel (open).
struct PotionPanelState {
    bool window_open = false;
    bool press_captured = false;
};

// The touch layout's movable-HUD element of the button.
inline constexpr std::uint32_t kAutoPotionElement = 35;
// The hit circle is wider than the drawn button; on the touch layout the
// label strip right of the button counts too.
inline constexpr float kPotionHitRadius = 1.3f;
inline constexpr float kPotionLabelStrip = 5.0f;
inline constexpr std::uint8_t kPotionMarkStep = 5;
inline constexpr std::size_t kEscapeScanCode = 1;

struct PotionButtonPlace {
    float cx = 0, cy = 0, r = 0;
    bool wide = false;  // the pointer layout's 36-pixel cells
};

// What the button and the window read of the stage beside the game state.
struct PotionView {
    bool touch = false;
    const settings::HudLayout* layout = nullptr;       // the editor's copy or the saved one
    std::optional<hud::PartyDisplayPlace> party;       // the touch button's anchor
    const ui::InputGate* gate = nullptr;
};

PotionButtonPlace auto_potion_button_rect(const PotionView& view, std::uint32_t w, std::uint32_t h);

struct PotionWindowRow {
    ui::UiRect icon, minus, mark, plus, potion;
};
struct PotionWindowLayout {
    float scale = 1;
    ui::UiRect panel, close, toggle;
    std::array<PotionWindowRow, 3> rows;
};
PotionWindowLayout auto_potion_window_layout(std::uint32_t w, std::uint32_t h, bool touch);

// The bar's next potion on the window's potion box: automatic, then the
// bag's potions of the bar from the greatest heal down, then automatic again.
std::uint32_t next_potion_choice(const game::GameState& state, std::uint8_t bar, std::uint32_t current);

// The pointer for the button while the window is closed, for the window while
// it is open; true when it took the frame's pointer input.
bool update_auto_potion_panel(game::GameState& state, PotionPanelState& panel, const PotionView& view,
                              const ui::FrameInput& in, std::uint32_t w, std::uint32_t h);
// The button while the window is closed, the window while it is open; nothing
// while the layout editor, the skill, settings, bag or character window or the
// hunt's settings window is open. Texts only with fonts.
void draw_auto_potion_window(const game::GameState& state, const PotionPanelState& panel, const PotionView& view,
                             ui::FontCell* fonts, std::array<std::int32_t, 2> cursor, ui::UiDrawList& list,
                             std::uint32_t w, std::uint32_t h);

}  // namespace vanto::automation
