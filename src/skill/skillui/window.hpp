#pragma once
// The skill window's input: which skills each of its four tabs lists and in
// which order, the press that either scrolls the list or drags a skill onto
// the slot strip, and the clicks on its tabs, buttons, rows and strip. It runs
// inside the skill bar's pass while the window is open; the drawing
// (skillui/window_draw) reads the same state and the same layout.
#include <array>
#include <cstdint>
#include <vector>

#include "net/session.hpp"
#include "skill/skill_state.hpp"
#include "skill/skillui/state.hpp"
#include "ui/frame_input.hpp"

namespace vanto::game {
struct GameState;
}
namespace vanto::skill {

// A press that moves this far (x plus y) before its release is no click.
inline constexpr float kClickSlop = 12.0f;
// A press held this long without moving starts the drag of a skill.
inline constexpr float kDragHoldSeconds = 0.45f;
// The lines of the description are this many pixels apart (times the scale).
inline constexpr float kDetailLinePitch = 20.0f;
// The share of the action button that raises the skill to its maximum.
inline constexpr float kMaxPartShare = 0.28f;

// The class index: the number of the lowest set bit of the class flags, 0
// when none is set.
std::uint32_t skill_class_index(std::uint32_t class_flags);
// The own character's class flags (0 while its look is unknown).
std::uint32_t own_class_flags(const game::GameState& state);
// The skill groups of the four tabs for a class index.
std::array<std::uint16_t, 4> skill_tab_groups(std::uint32_t class_index);

// The skills of tab min(skill_tab, 3), learned or not, by sort value (skills
// without one last) and then by sub id. The _into form reuses the vector's
// room.
std::vector<std::uint32_t> skill_tab_list(const SkillUiState& ui, const game::GameState& state);
void skill_tab_list_into(const SkillUiState& ui, const game::GameState& state, std::vector<std::uint32_t>& out);

// Learned and not passive: the skills that can be dragged or assigned.
bool skill_can_be_slotted(const game::GameState& state, std::uint32_t skill_id);

// The skill the window shows: the chosen one, else the first listed one.
std::optional<std::uint32_t> shown_skill(const SkillUiState& ui, const std::vector<std::uint32_t>& list);

// Closes the window and ends the strip's modes and any press in it (K, the
// close button, Escape, the game menu).
void close_skill_window(SkillUiState& ui);

// The window's input, each frame while it is open. Always takes the input.
bool skill_window_input(SkillUiState& ui, game::GameState& state, SkillState& skills, net::NetSession& session,
                        const ui::FrameInput& input, std::uint32_t w, std::uint32_t h);

// The window's step of the skill bar's pass: its input while it is open
// (true), else the strip's modes end, however it was closed (false).
bool skill_window_step(SkillUiState& ui, game::GameState& state, SkillState& skills, net::NetSession& session,
                       const ui::FrameInput& input, std::uint32_t w, std::uint32_t h);

}  // namespace vanto::skill
