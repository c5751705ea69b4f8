#pragma once
// The skill bar's input pass: its keys (K, Escape, F1 to F4, 1 to 0), then the
// settings window and the skill window while open, then the bar itself: the
// quick skill tray on the desktop layout, the touch HUD's buttons on the
// touch layout. Keys act when pressed, the tray and the touch buttons when
// the button is released. The HUD layout editor runs before the pass (the
// stage's field step), so while it is open nothing here runs, keys included.
#include <cstdint>

#include "net/session.hpp"
#include "skill/skill_aim.hpp"
#include "skill/skill_state.hpp"
#include "skill/skillui/state.hpp"
#include "skill/skillui/tray.hpp"
#include "ui/frame_input.hpp"

namespace vanto::game {
struct GameState;
}
namespace vanto::skill {

// DirectInput scan codes of the bar's keys.
inline constexpr std::uint8_t kSlotKeyFirst = 0x02;  // keys 1 .. 9, 0: 0x02 .. 0x0B
inline constexpr std::uint8_t kSkillWindowKey = 0x25;  // K
inline constexpr std::uint8_t kPageKeyFirst = 0x3B;    // F1 .. F4: 0x3B .. 0x3E

// The settings window as the pass sees it (the settings feature's): none
// given, no settings window is open.
class SkillBarWindows {
public:
    virtual ~SkillBarWindows() = default;
    virtual bool settings_open() const = 0;
    virtual void close_settings() = 0;
    // The settings window's own input, step 4 of the whole pass; true while a
    // settings window is open and holds the input. None here: the caller runs
    // the settings windows itself between the keys and the bar.
    virtual bool settings_input(const ui::FrameInput& input, std::uint32_t w, std::uint32_t h) {
        (void)input, (void)w, (void)h;
        return false;
    }
};

// What the pass works on besides the input.
struct SkillBarFrame {
    net::NetSession& session;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    const QuickSkillTrayLayout& tray;
    SkillBarWindows* windows = nullptr;
    // The aim preview's lists, kept between frames (none: built each frame).
    SkillAimState* aim_room = nullptr;
};

// The pointer's place (step 1 of the pass) and the keys (K, Escape, F1..F4,
// 1..0, step 3), which the game stage runs before the settings windows.
void skill_bar_keys(SkillUiState& ui, game::GameState& state, SkillState& skills, SkillBarFrame& frame,
                    const ui::FrameInput& input);

// The skill window, then the tray or the touch HUD (steps 5 and 6), which the
// game stage runs after the settings windows; true when it took the pointer.
bool skill_bar_input(SkillUiState& ui, game::GameState& state, SkillState& skills, SkillBarFrame& frame,
                     const ui::FrameInput& input);

// The whole pass; true when the skill interface took the pointer this frame.
bool update_skill_ui(SkillUiState& ui, game::GameState& state, SkillState& skills, SkillBarFrame& frame,
                     const ui::FrameInput& input);

// The tray's part: true when the pointer is over the tray.
bool quick_skill_tray_input(SkillUiState& ui, game::GameState& state, net::NetSession& session,
                            const QuickSkillTrayLayout& tray, const ui::FrameInput& input);

}  // namespace vanto::skill
