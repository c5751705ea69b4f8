#pragma once
// The hunt's settings window ("Auto Hunt"): the ten skill and ten buff slots,
// each filled from a picker of the tray's usable skills, Auto Make and Clear,
// the three switches, the hunt radius (with its popup at the screen's foot)
// and the three potion rows, and the START / STOP button. Every change is
// saved at once and clears the Auto Make message.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "settings/auto_settings.hpp"
#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"

namespace vanto::game {
struct GameState;
}
namespace vanto::ui {
class FontCell;
}

namespace vanto::automation {

inline constexpr float kHuntWindowWidth = 620;
inline constexpr float kHuntWindowHeight = 410;
inline constexpr std::uint32_t kRadiusStep = 20;
inline constexpr std::uint8_t kHuntMarkStep = 10;
inline constexpr std::uint8_t kHuntMarkTop = 90;  // "+" goes no higher (nor lowers a mark above it)

struct HuntPotionRow {
    ui::UiRect minus, mark, plus, choice;
};

struct HuntWindowLayout {
    float scale = 1;
    ui::UiRect window, close, tab_skills, tab_buffs;
    std::array<ui::UiRect, 10> slots{};
    ui::UiRect auto_make, clear;
    std::array<ui::UiRect, 3> switches{};  // Attack, Loot, Stay
    ui::UiRect radius_minus, radius_value, radius_plus;
    std::array<HuntPotionRow, 3> potions{};  // HP, MP, SP
    ui::UiRect start, status;
};
HuntWindowLayout auto_hunt_window_layout(std::uint32_t w, std::uint32_t h, bool touch);

struct HuntPickerLayout {
    float scale = 1;
    ui::UiRect panel, empty;
    std::size_t columns = 1;
    ui::UiRect cell(std::size_t i) const;
};
HuntPickerLayout auto_hunt_picker_layout(const HuntWindowLayout& window);

// The "Hunt radius" popup, centred at the screen's foot.
struct RadiusPopupLayout {
    ui::UiRect minus, label, plus, back;
};
RadiusPopupLayout radius_popup_layout(std::uint32_t w, std::uint32_t h);

// "+" of a potion row: ten more, to at most 90, never lower than it was.
std::uint8_t raise_hunt_mark(std::uint8_t mark);
// The potion row's choice cell: Off, Auto, then the quick slots Q W E A S D.
void next_hunt_potion_choice(settings::AutoHuntSettings& s, std::size_t bar);

// What the window keeps for its drawing between frames, in its owner's room
// lent to each frame: the stopped hunt's tip shortened to the status box
// (longer than a draw command holds in place), made again only when the tip,
// its size or the box changes, and referred to by the frame's list.
struct HuntDrawScratch {
    std::string tip;
    std::string_view tip_of;  // the literal it was cut from
    std::size_t tip_style = 0;
    float tip_width = -1.0f;
    const ui::FontCell* tip_fonts = nullptr;
};

// What the window reads of the stage beside the game state.
struct HuntWindowView {
    bool touch = false;
    std::size_t tray_page = 0;  // the skill bar's page, which Auto Make reads first
    HuntDrawScratch* scratch = nullptr;  // none: the tip is shortened each frame
};

// The open window's input (the popup's while it is up); takes every input.
bool handle_auto_hunt_window_input(game::GameState& state, const HuntWindowView& view, const ui::FrameInput& in,
                                   std::uint32_t w, std::uint32_t h);
void draw_auto_hunt_window(const game::GameState& state, const HuntWindowView& view, ui::FontCell* fonts,
                           ui::UiDrawList& list, std::uint32_t w, std::uint32_t h);
void draw_radius_popup(const game::GameState& state, ui::FontCell* fonts, ui::UiDrawList& list, std::uint32_t w,
                       std::uint32_t h);

}  // namespace vanto::automation
