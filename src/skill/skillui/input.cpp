#include "skill/skillui/input.hpp"

#include <algorithm>

#include "game/game_state.hpp"
#include "skill/skill_tray.hpp"
#include "skill/skillui/touch_hud.hpp"
#include "skill/skillui/window.hpp"

namespace vanto::skill {

void skill_bar_keys(SkillUiState& ui, game::GameState& state, SkillState& skills, SkillBarFrame& frame,
                    const ui::FrameInput& input) {
    // 1.
    ui.cursor = {static_cast<float>(input.cursor[0]), static_cast<float>(input.cursor[1])};
    ui.pointer_down = ui::button_down(input.left) ? 1 : 0;
    // K
    if (ui::key_pressed(input, kSkillWindowKey)) ui.skill_window_open = ui.skill_window_open ? 0 : 1;
    const bool settings_open = frame.windows && frame.windows->settings_open();
    // 2. Escape: the target goes only when no window was open to close.
    if (ui::key_pressed(input, platform::kKeyEscape)) {
        if (!ui.skill_window_open && !settings_open) state.input.selected_target.flags &= ~1u;
        ui.skill_window_open = 0;
        if (settings_open) frame.windows->close_settings();
    }
    // 3. F1..F4, the last pressed one wins; before the slot keys of the same frame.
    for (std::uint8_t k = 0; k < kSkillBarPages; ++k)
        if (ui::key_pressed(input, static_cast<std::uint8_t>(kPageKeyFirst + k))) ui.page = k;
    // 4. Keys 1..0.
    if (frame.windows && frame.windows->settings_open()) return;
    for (std::uint8_t n = 0; n < kTraySlotsShown; ++n) {
        if (!ui::key_pressed(input, static_cast<std::uint8_t>(kSlotKeyFirst + n))) continue;
        const std::uint64_t slot = ui.page * kTraySlotsShown + n;
        if (ui.skill_window_open) {
            if (ui.chosen_skill.flag) assign_skill_slot(state, frame.session, slot, ui.chosen_skill.skill_id);
        } else if (state.settings.touch_layout) {
            use_skill_slot(state, skills, frame.session, slot);
        } else {
            // On the desktop a slot key only selects: a click on a target uses it.
            skill::select_skill_slot(state, frame.session, slot);
        }
    }
}

bool quick_skill_tray_input(SkillUiState& ui, game::GameState& state, net::NetSession& session,
                            const QuickSkillTrayLayout& tray, const ui::FrameInput& input) {
    const float x = static_cast<float>(input.cursor[0]), y = static_cast<float>(input.cursor[1]);
    const bool left = ui::button_released(input.left), right = ui::button_released(input.right);
    for (std::size_t p = 0; p < kTraySlotsShown; ++p) {
        if (!ui::rect_contains_inclusive(tray.slots[p], x, y)) continue;
        const std::uint64_t slot = ui.page * kTraySlotsShown + p;
        if (left) skill::select_skill_slot(state, session, slot);
        if (right) clear_skill_slot(state, session, slot);
        return true;
    }
    if (ui::rect_contains_inclusive(tray.tab_button, x, y) || ui::rect_contains_inclusive(tray.slot_end, x, y)) {
        if (left) ui.page = (ui.page + 1) % kSkillBarPages;
        return true;
    }
    if (ui::rect_contains_inclusive(tray.skill_window_button, x, y)) {
        if (left) ui.skill_window_open = 1;
        return true;
    }
    return ui::rect_contains_inclusive(tray.window, x, y) || ui::rect_contains_inclusive(tray.basic_slot, x, y);
}

bool skill_bar_input(SkillUiState& ui, game::GameState& state, SkillState& skills, SkillBarFrame& frame,
                     const ui::FrameInput& input) {
    // 5. The skill window holds the pointer while it is open.
    if (skill_window_step(ui, state, skills, frame.session, input, frame.width, frame.height)) return true;
    // 6.
    if (state.settings.touch_layout)
        return touch_hud_input(ui, state, skills, frame.session, input, frame.width, frame.height, frame.aim_room);
    return quick_skill_tray_input(ui, state, frame.session, frame.tray, input);
}

bool update_skill_ui(SkillUiState& ui, game::GameState& state, SkillState& skills, SkillBarFrame& frame,
                     const ui::FrameInput& input) {
    // 2. The HUD layout editor ran before the pass and kept the input.
    // 1, 3.
    skill_bar_keys(ui, state, skills, frame, input);
    // 4.
    if (frame.windows && frame.windows->settings_input(input, frame.width, frame.height)) return true;
    return skill_bar_input(ui, state, skills, frame, input);
}

}  // namespace vanto::skill
