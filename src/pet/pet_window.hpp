#pragma once
// The pet window: the summoned pet's name, kind, satiety and two skill slots,
// a skill chooser for a slot, the preview box with its turn arrows, and the
// return button. Opened by the L key while a pet is out.
#include <cstdint>
#include <vector>

#include "game/game_state.hpp"
#include "net/session.hpp"
#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"

namespace vanto::ui {
class FontCell;
}

namespace vanto::pet {

inline constexpr std::size_t kPetWindowKey = 0x26;  // L
inline constexpr std::size_t kEscapeKey = 0x01;
inline constexpr float kPetTurnStep = 0.45f;  // radians per arrow press
inline constexpr std::uint32_t kPetSkillChangeA = 4035;
inline constexpr std::uint32_t kPetSkillChangeB = 4040;
inline constexpr std::size_t kPetSkillChangeSize = 16;

struct PetWindowState {
    bool open = false;
    float yaw = 0;
    bool chooser_open = false;
    std::uint8_t chooser_slot = 0;
    std::uint64_t first_row = 0;
};

struct PetWindowLayout {
    ui::UiRect frame, close, preview, info, left_arrow, right_arrow, ret;
    std::array<ui::UiRect, 2> slots{};
    bool stacked = false;
};

PetWindowLayout pet_window_layout(std::uint32_t w, std::uint32_t h);

// -1 then the learned skills, in order: the chooser's rows.
std::vector<std::int32_t> ids_with_sentinel(const std::vector<std::uint32_t>& learned);
// The chooser's visible rows in an info box of this height.
std::size_t chooser_rows(float info_height);

// Sends 4035 / 4040 after the refusals (notices).
void request_pet_skill_change(game::GameState& state, net::NetSession& session, std::uint8_t slot,
                              std::int32_t skill);

// The window's pointer and keys; true while it holds the input.
bool handle_pet_window_actions(game::GameState& state, net::NetSession& session, PetWindowState& window,
                               const ui::FrameInput& input, std::uint32_t w, std::uint32_t h);

void draw_pet_window(ui::UiDrawList& list, const game::GameState& state, const PetWindowState& window,
                     ui::FontCell& fonts, std::uint32_t w, std::uint32_t h);

}  // namespace vanto::pet
