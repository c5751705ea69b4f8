#pragma once
// The skill interface's own record for one game stage: the skill bar and its
// pages, the touch HUD's press and joystick, and the skill window. The skills
// feature keeps one from the stage's start to its end; nothing of it is saved,
// so every stage starts at these defaults. The slot mode, the HUD layout and
// the options are the game state's `settings` (`touch_layout`, `hud_layout`,
// `options`, written by settings::save_options_file), and the settings
// window's and the HUD layout editor's fields are gamesettings::SettingsWindows
// (held by the shell's stage settings): this record refers to them and copies
// none.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ui/draw_list.hpp"

namespace vanto::hud {
struct HudView;
}

namespace vanto::skill {

// The skill bar shows four pages of ten slots.
inline constexpr std::uint64_t kSkillBarPages = 4;
// Press states: no press recorded.
inline constexpr std::uint32_t kPressIdle = 2;

// A press on a touch skill button, from the press to the release.
struct TouchSkillPress {
    std::uint64_t button = 0;  // 0..9
    std::uint64_t slot = 0;    // page x 10 + button
    std::array<float, 2> origin{};
    std::array<float, 2> aim{};  // each axis -1..1, length at most 1
    float held = 0;              // seconds
    struct Preview {
        std::uint32_t state = kPressIdle;  // 0 a press without target, 1 a target found
        std::uint32_t id = 0;
        std::uint16_t kind = 0;
    } preview;
    bool aiming = false;
    bool in_cancel_zone = false;
};

// The touch button under the pointer at the last press; kind -1: none.
struct PressedTouchButton {
    std::int64_t kind = -1;
    std::uint64_t index = 0;
};

// A press and drag in the skill window.
struct SkillWindowPress {
    std::uint32_t state = kPressIdle;  // 0 a skill that cannot be dragged, 1 one that can
    std::uint32_t skill_id = 0;
    std::array<float, 2> point{};
    std::uint64_t list_scroll = 0;
    std::uint64_t detail_scroll = 0;
    float held = 0;
    bool in_list = false;
    bool in_detail = false;
    std::uint8_t mode = 0;  // 0 undecided, 1 scrolling, 2 dragging the skill
};

struct ChosenSkill {
    std::uint32_t flag = 0;
    std::uint32_t skill_id = 0;
};

struct ClosePress {
    std::uint32_t flag = 0;
    std::array<float, 2> point{};
};

// The HUD rectangles the frame step hands the skill bar each frame.
inline constexpr std::uint32_t kFirstSkillBarPanel = 25;
inline constexpr std::size_t kSkillBarPanels = 12;  // panels 25..36

struct SkillUiState {
    // Skill bar and touch HUD.
    std::uint64_t page = 0;
    PressedTouchButton pressed_button;
    TouchSkillPress touch_press;
    std::uint8_t joystick_held = 0;
    std::uint8_t joystick_moved = 0;
    std::array<float, 2> joystick_vector{};
    std::uint32_t joystick_placed = 0;
    std::array<float, 2> joystick_anchor{};
    std::array<float, 2> cursor{};
    std::uint8_t pointer_down = 0;
    // The touch HUD's "Force PK": while on, tapping a player attacks it.
    std::uint8_t force_pk = 0;
    // The skill window.
    std::uint8_t skill_window_open = 0;
    std::uint64_t skill_tab = 0;
    ChosenSkill chosen_skill;
    std::uint64_t skill_list_scroll = 0;
    std::uint64_t detail_scroll = 0;
    std::uint64_t detail_scroll_max = 0;
    SkillWindowPress skill_press;
    ClosePress close_press;
    std::uint8_t assign_mode = 0;
    std::uint8_t remove_mode = 0;
    // The window's listed skills, rebuilt each frame in room kept from the last.
    std::vector<std::uint32_t> tab_list;
    // Stored by the HUD frame step each frame (store_hud_rects).
    std::array<ui::UiRect, kSkillBarPanels> panels{};
    ui::UiRect menu_button;
};

// The HUD frame step's part: the rectangles of panels 25..32 as the layout in
// effect places them (their desktop placements on the desktop layout), the
// round touch buttons 33..36 (all width 0 on the desktop layout, and the
// quick-chat button's while none stands), and the menu button. A panel with
// no rectangle has width 0. Runs every frame: allocates nothing.
void store_hud_rects(SkillUiState& ui, const hud::HudView& view, std::uint32_t w, std::uint32_t h);

}  // namespace vanto::skill
